// A prompter whose answers a test sets in advance, and which records every
// question it was asked.
#pragma once

#include "ui/controls/Prompter.h"

#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>

namespace korvane::ui::test {

class ScriptedPrompter : public Prompter
{
public:
    std::deque<Answer> answers;    // for Confirm and ConfirmForAll, in order
    std::deque<QString> fileNames; // for the file dialogs, in order
    QStringList shown;             // every text shown or asked, in order
    QString printFile;             // where a print goes (PDF); empty: the print dialog is cancelled
    int previews = 0;              // print previews painted

    void Warning(QWidget *, const QString &text) override { shown << text; }
    void Information(QWidget *, const QString &text) override { shown << text; }
    void Abort(QWidget *, const QString &text) override { shown << text; }
    bool Confirm(QWidget *, const QString &question) override
    {
        shown << question;
        return Next() == Answer::Yes;
    }
    Answer ConfirmForAll(QWidget *, const QString &question) override
    {
        shown << question;
        return Next();
    }
    QString OpenFileName(QWidget *, const QString &caption, const QString &, const QString &) override
    {
        shown << caption;
        return NextFile();
    }
    QString SaveFileName(QWidget *, const QString &caption, const QString &, const QString &) override
    {
        shown << caption;
        return NextFile();
    }

    bool ChoosePrinter(QWidget *, QPrinter &printer) override
    {
        shown << QStringLiteral("Print");
        if (printFile.isEmpty())
            return false;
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

private:
    Answer Next()
    {
        if (answers.empty())
            return Answer::No;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    QString NextFile()
    {
        if (fileNames.empty())
            return {};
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
    ~ScopedPrompter() { SetPrompter(std::move(m_previous)); }
    ScriptedPrompter *operator->() { return prompter; }

    ScriptedPrompter *prompter;

private:
    std::unique_ptr<Prompter> m_previous;
};

} // namespace korvane::ui::test

#include <QDir>
#include <QWidget>

namespace korvane::ui::test {

/** Saves a picture of @p widget when KORVANE_SCREENSHOT_DIR names a folder (for looking at screens). */
inline void MaybeGrab(QWidget *widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace korvane::ui::test
