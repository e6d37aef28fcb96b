// The "Korvane Help System" window, and the F1 key that opens the topic of
// the window in use. Its form is HelpWindow.ui; the history and the pages
// are THelpHistory and THelpTopics.
#pragma once

#include "core/app/HelpSystem.h"

#include <QDialog>

#include <memory>

class QPushButton;
class QTextBrowser;

namespace Ui {
class HelpWindow;
}

namespace korvane::ui {

/** Gives a window its help topic number (its help tag). */
void SetHelpTopic(QWidget *window, int topic);
/** The help tag of the window @p window belongs to; 0 when that window has none. */
int HelpTopicOf(const QWidget *window);

class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(std::unique_ptr<THelpTopics> topics, QWidget *parent = nullptr);
    ~HelpWindow() override;

    /** The window of this run, created on first use over "Help.dat" of the data folder. */
    static HelpWindow &Instance();
    /** Shows topic @p number with a fresh history. */
    static void OpenHelpTopic(int number);

    void Open(int number);
    void Back();
    void Forward();
    /** Follows a link of the page shown. */
    void FollowLink(const QUrl &link);
    void Print();
    void PrintPreview();

    const THelpHistory &History() const { return m_history; }
    QTextBrowser *browser() const;
    QPushButton *backButton() const;
    QPushButton *forwardButton() const;
    /** The file the shown page is written to: "help.htm" in the data folder. */
    static QString PageFile();

protected:
    bool event(QEvent *e) override;

private:
    void ShowCurrent();
    void OnFocusWindowChanged();

    std::unique_ptr<Ui::HelpWindow> m_ui;
    std::unique_ptr<THelpTopics> m_topics;
    THelpHistory m_history;
    int m_shownTopic = -1;
    bool m_shownOnce = false;
};

/** Installs the application-wide F1 key (it opens the topic and is not swallowed). */
void InstallHelpKey();

} // namespace korvane::ui
