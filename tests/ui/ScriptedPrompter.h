// A prompter whose answers a test sets in advance, and which records every
// text it was shown. A question, file dialog or print dialog that the test
// did not script an answer for fails the test, as does an answer scripted
// but never asked for.
#pragma once

#include "ui/controls/Prompter.h"

#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <deque>

namespace korvane::ui::test {

class ScriptedPrompter : public Prompter
{
public:
    std::deque<Answer> answers;    // for Confirm, ConfirmForAll and AskSave, in order
    std::deque<QString> fileNames; // for the file dialogs, in order; an empty name cancels
    QStringList shown;             // every text shown or asked, in order
    QString printFile;             // where a print goes (PDF)
    bool cancelPrint = false;      // the print dialog is cancelled
    int previews = 0;              // print previews painted
    QStringList opened;            // addresses handed to the desktop, in order

    void Warning(QWidget *, const QString &text) override { shown << text; }
    void Information(QWidget *, const QString &text) override { shown << text; }
    void About(QWidget *, const QString &title, const QString &text) override { shown << title << text; }
    void Abort(QWidget *, const QString &text) override { shown << text; }
    bool Confirm(QWidget *, const QString &question) override
    {
        shown << question;
        return Next(question) == Answer::Yes;
    }
    /** A save question: Yes saves, No discards, Cancel goes back (scripted like the other answers). */
    Answer AskSave(QWidget *, const QString &question) override
    {
        shown << question;
        return Next(question);
    }
    Answer ConfirmForAll(QWidget *, const QString &question) override
    {
        shown << question;
        return Next(question);
    }
    QString OpenFileName(QWidget *, const QString &caption, const QString &, const QString &) override
    {
        shown << caption;
        return NextFile(caption);
    }
    QString SaveFileName(QWidget *, const QString &caption, const QString &, const QString &) override
    {
        shown << caption;
        return NextFile(caption);
    }

    bool ChoosePrinter(QWidget *, QPrinter &printer) override
    {
        shown << QStringLiteral("Print");
        if (cancelPrint)
            return false;
        if (printFile.isEmpty()) {
            Unscripted(QStringLiteral("Print"));
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile);
        return true;
    }
    void PrintPreview(QWidget *, QPrinter &printer, const std::function<void(QPrinter *)> &paint) override
    {
        // The pages are painted as the preview would, into a file nobody reads.
        shown << QStringLiteral("Print Preview");
        QTemporaryDir dir;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("preview.pdf")));
        paint(&printer);
        ++previews;
    }

    bool OpenExternal(QWidget *, const QUrl &url) override
    {
        opened << url.toString();
        return true;
    }

    /** Fails the test when scripted answers were left unasked. */
    void ExpectAllAsked() const
    {
        if (QTest::currentTestFailed())
            return;
        if (!answers.empty())
            QTest::qFail(qPrintable(QStringLiteral("%1 scripted answer(s) never asked for").arg(answers.size())),
                         __FILE__, __LINE__);
        else if (!fileNames.empty())
            QTest::qFail(qPrintable(QStringLiteral("scripted file name never asked for: %1").arg(fileNames.front())),
                         __FILE__, __LINE__);
    }

private:
    static void Unscripted(const QString &question)
    {
        QTest::qFail(qPrintable(QStringLiteral("unscripted prompt: ") + question), __FILE__, __LINE__);
    }
    Answer Next(const QString &question)
    {
        if (answers.empty()) {
            Unscripted(question);
            return Answer::No;
        }
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    QString NextFile(const QString &caption)
    {
        if (fileNames.empty()) {
            Unscripted(caption);
            return {};
        }
        QString f = fileNames.front();
        fileNames.pop_front();
        return f;
    }
};

/** Installs a scripted prompter for the lifetime of this object. */
class ScopedPrompter
{
public:
    ScopedPrompter()
    {
        auto owned = std::make_unique<ScriptedPrompter>();
        prompter = owned.get();
        m_previous = SetPrompter(std::move(owned));
    }
    ~ScopedPrompter()
    {
        prompter->ExpectAllAsked();
        SetPrompter(std::move(m_previous));
    }
    ScriptedPrompter *operator->() { return prompter; }

    ScriptedPrompter *prompter;

private:
    std::unique_ptr<Prompter> m_previous;
};

} // namespace korvane::ui::test

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

namespace korvane::ui::test {

/** Saves a picture of @p widget when KORVANE_SCREENSHOT_DIR names a folder (for looking at screens). */
inline void MaybeGrab(QWidget *widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

/**
 * The visible inputs of @p window that the accessibility tree cannot name
 * (no buddy label, no accessible name; tables, trees and lists included)
 * and the buttons without a text; empty when every one is named.
 */
inline QStringList UnnamedControls(QWidget *window)
{
    QStringList unnamed;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!w->isVisibleTo(window))
            continue;
        const bool input = qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
                           || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QTextEdit *>(w)
                           || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QAbstractItemView *>(w);
        const bool button = qobject_cast<QAbstractButton *>(w);
        if (!input && !button)
            continue;
        // A table's headers are named with the table.
        if (qobject_cast<QHeaderView *>(w))
            continue;
        // The line edit inside a combo box or spin box is named by its owner.
        if (qobject_cast<QLineEdit *>(w)
            && (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget())))
            continue;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
        const QString name = face ? face->text(QAccessible::Name).trimmed() : QString();
        if (name.isEmpty())
            unnamed << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                  : w->objectName());
    }
    return unnamed;
}

namespace detail {

/** The mnemonic letter of a caption ("Log this &food": 'f'), or none. */
inline QChar MnemonicOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

inline void AddMnemonic(QHash<QChar, QStringList> &used, const QString &text)
{
    const QChar letter = MnemonicOf(text);
    if (!letter.isNull())
        used[letter] << QString(text).remove(u'&');
}

inline QStringList Repeated(const QString &where, const QHash<QChar, QStringList> &used)
{
    QStringList repeated;
    for (auto it = used.cbegin(); it != used.cend(); ++it)
        if (it->size() > 1)
            repeated << where + QStringLiteral(" Alt+") + it.key().toUpper() + QStringLiteral(": ")
                            + it->join(QStringLiteral(" / "));
    repeated.sort();
    return repeated;
}

} // namespace detail

/**
 * The mnemonic letters used twice within @p window (its menu bar titles,
 * buddy labels, buttons, group boxes and tabs together) and within any one
 * of its menus; empty when every letter is unique where it counts.
 */
inline QStringList RepeatedMnemonics(QWidget *window)
{
    QHash<QChar, QStringList> used;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!w->isVisibleTo(window) || qobject_cast<QMenu *>(w->window()))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy())
            detail::AddMnemonic(used, label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            detail::AddMnemonic(used, button->text());
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            detail::AddMnemonic(used, box->title());
        else if (auto *tabs = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < tabs->count(); ++i)
                detail::AddMnemonic(used, tabs->tabText(i));
        else if (auto *bar = qobject_cast<QMenuBar *>(w))
            for (QAction *a : bar->actions())
                if (a->isVisible())
                    detail::AddMnemonic(used, a->text());
    }
    QStringList repeated = detail::Repeated(window->windowTitle(), used);
    for (QMenu *menu : window->findChildren<QMenu *>()) {
        QHash<QChar, QStringList> inMenu;
        for (QAction *a : menu->actions())
            if (a->isVisible() && !a->isSeparator())
                detail::AddMnemonic(inMenu, a->text());
        repeated << detail::Repeated(window->windowTitle() + QStringLiteral(" / ") + menu->title().remove(u'&'), inMenu);
    }
    return repeated;
}

} // namespace korvane::ui::test
