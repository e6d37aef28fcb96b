// Every message box, confirmation and file dialog of the program goes
// through this interface, so that tests can script the answers.
#pragma once

#include "core/app/SaveAnswer.h"

#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class QUrl;
class QWidget;

namespace korvane::ui {

class Prompter
{
public:
    enum class Answer { Yes, No, YesToAll, NoToAll, Abort, Ok, Cancel };

    virtual ~Prompter() = default;

    /** A warning with an OK button. */
    virtual void Warning(QWidget *parent, const QString &text) = 0;
    /** A piece of information with an OK button. */
    virtual void Information(QWidget *parent, const QString &text) = 0;
    /** A question with Yes and No; true for Yes. No is the default button, so Enter never deletes. */
    virtual bool Confirm(QWidget *parent, const QString &question) = 0;
    /**
     * A question that guards typed work ("... is not saved. Do you want to
     * save it now?"): Yes (save, the default button), No (discard) or
     * Cancel (Escape; back to the screen with nothing lost).
     */
    virtual Answer AskSave(QWidget *parent, const QString &question) = 0;
    /** A question with Yes, No, No to All and Yes to All. */
    virtual Answer ConfirmForAll(QWidget *parent, const QString &question) = 0;
    /** The about box: @p title as its caption, @p text (rich text) beside the program's icon. */
    virtual void About(QWidget *parent, const QString &title, const QString &text) = 0;
    /** An error with an Abort button. */
    virtual void Abort(QWidget *parent, const QString &text) = 0;
    /** A file to open, or empty when cancelled. */
    virtual QString OpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter) = 0;
    /** A file to save to, or empty when cancelled. */
    virtual QString SaveFileName(QWidget *parent, const QString &caption, const QString &suggestion,
                                 const QString &filter) = 0;
    /**
     * A file to save to, without the dialog's own question about an existing
     * file, for callers that ask their own; empty when cancelled.
     */
    virtual QString NewFileName(QWidget *parent, const QString &caption, const QString &suggestion,
                                const QString &filter)
    {
        return SaveFileName(parent, caption, suggestion, filter);
    }
    /** The print dialog; true when the user chose to print on @p printer. */
    virtual bool ChoosePrinter(QWidget *parent, QPrinter &printer) = 0;
    /** The print preview of what @p paint draws on a printer. */
    virtual void PrintPreview(QWidget *parent, QPrinter &printer, const std::function<void(QPrinter *)> &paint) = 0;
    /**
     * Hands a web or mail address to the desktop (browser, mail program);
     * false when the desktop could not open it.
     */
    virtual bool OpenExternal(QWidget *parent, const QUrl &url);
};

/**
 * The save question of @p parent as the core's answer: Save, Discard or
 * Cancel. A closing screen calls it only when it holds unsaved work.
 */
TSaveAnswer AskToSave(QWidget *parent, const QString &question);

/** The prompter in use; the dialog-based one unless a test installed another. */
Prompter &Prompts();
/** Installs another prompter (tests); returns the previous one. */
std::unique_ptr<Prompter> SetPrompter(std::unique_ptr<Prompter> prompter);

} // namespace korvane::ui
