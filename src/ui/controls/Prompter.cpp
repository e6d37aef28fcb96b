/*
 * Puts up every message, question, file, print and preview dialog through the Prompter interface.
 * DialogPrompter implements each prompt with the stock Qt dialogs. One process-wide pointer holds
 * the current prompter: Prompts() returns it, and SetPrompter swaps in another and hands back the
 * previous one, so a caller can restore it later. AskToSave turns the three-way answer into save,
 * discard or cancel.
 */
#include "Prompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QUrl>

namespace korvane::ui {

namespace {

QString Title()
{
    // When the application has no display name, a fixed title is used.
    return QApplication::applicationDisplayName().isEmpty() ? QStringLiteral("Korvane")
                                                            : QApplication::applicationDisplayName();
}

class DialogPrompter final : public Prompter
{
public:
    void Warning(QWidget *parent, const QString &text) override
    {
        QMessageBox::warning(parent, Title(), text, QMessageBox::Ok);
    }
    void Information(QWidget *parent, const QString &text) override
    {
        QMessageBox::information(parent, Title(), text, QMessageBox::Ok);
    }
    bool Confirm(QWidget *parent, const QString &question) override
    {
        // No is the default. Escape or closing the box gives something other than Yes, so the
        // result is false.
        return QMessageBox::question(parent, Title(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    }
    Answer AskSave(QWidget *parent, const QString &question) override
    {
        // Yes is the default and Escape means Cancel. Any result other than Yes or No maps to
        // Cancel.
        QMessageBox box(QMessageBox::Question, Title(), question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                        parent);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        default: return Answer::Cancel;
        }
    }
    Answer ConfirmForAll(QWidget *parent, const QString &question) override
    {
        const auto button = QMessageBox::question(
            parent, Title(), question,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::NoToAll | QMessageBox::YesToAll, QMessageBox::No);
        // Closing the box, or any other button, counts as No.
        switch (button) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::YesToAll: return Answer::YesToAll;
        case QMessageBox::NoToAll: return Answer::NoToAll;
        default: return Answer::No;
        }
    }
    void About(QWidget *parent, const QString &title, const QString &text) override
    {
        QMessageBox::about(parent, title, text);
    }
    void Abort(QWidget *parent, const QString &text) override
    {
        QMessageBox::critical(parent, Title(), text, QMessageBox::Abort);
    }
    QString OpenFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    }
    QString SaveFileName(QWidget *parent, const QString &caption, const QString &suggestion,
                         const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, suggestion, filter);
    }
    QString NewFileName(QWidget *parent, const QString &caption, const QString &suggestion,
                        const QString &filter) override
    {
        // The dialog does not warn about an existing file; what to do with one is left to the
        // caller.
        return QFileDialog::getSaveFileName(parent, caption, suggestion, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }
    bool ChoosePrinter(QWidget *parent, QPrinter &printer) override
    {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    void PrintPreview(QWidget *parent, QPrinter &printer, const std::function<void(QPrinter *)> &paint) override
    {
        QPrintPreviewDialog preview(&printer, parent);
        // The preview calls paint each time it needs the pages. The preview dialog is the
        // connection's context, so the connection ends with the dialog.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, paint);
        preview.exec();
    }
};

std::unique_ptr<Prompter> &Current()
{
    // Created on first use and kept until the program exits.
    static std::unique_ptr<Prompter> current = std::make_unique<DialogPrompter>();
    return current;
}

} // namespace

bool Prompter::OpenExternal(QWidget *, const QUrl &url)
{
    // The parent is not used; the result is whether the desktop service opened the URL.
    return QDesktopServices::openUrl(url);
}

TSaveAnswer AskToSave(QWidget *parent, const QString &question)
{
    switch (Prompts().AskSave(parent, question)) {
    case Prompter::Answer::Yes: return TSaveAnswer::Save;
    case Prompter::Answer::No: return TSaveAnswer::Discard;
    // Cancel, or any other answer, cancels.
    default: return TSaveAnswer::Cancel;
    }
}

Prompter &Prompts()
{
    return *Current();
}

std::unique_ptr<Prompter> SetPrompter(std::unique_ptr<Prompter> prompter)
{
    // A null prompter puts back a new DialogPrompter. The caller owns the returned previous
    // prompter and can pass it back to restore it.
    if (!prompter)
        prompter = std::make_unique<DialogPrompter>();
    std::swap(Current(), prompter);
    return prompter;
}

} // namespace korvane::ui
