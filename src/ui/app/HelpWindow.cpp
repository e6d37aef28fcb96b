#include "HelpWindow.h"
#include "ui_HelpWindow.h"

#include "core/app/DataFolder.h"
#include "core/storage/AnsiCodePage.h"
#include "core/storage/FileIO.h"
#include "core/storage/VarConsts.h"
#include "ui/controls/Printing.h"
#include "ui/controls/Prompter.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QUrl>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

namespace korvane::ui {

namespace {

const char *const HelpTagProperty = "korvaneHelpTopic";

/**
 * F1 opens the help topic of the active window; the key goes on to the
 * window as any other key does. A key press nobody takes is offered to each
 * parent in turn, and this filter sees every offer: only the first of one
 * press opens the topic (the press ends with its release, or with the next
 * pass of the event loop).
 */
class HelpKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F1 || !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::KeyRelease) {
            m_pressing = false;
        } else if (!m_pressing) {
            m_pressing = true;
            QTimer::singleShot(0, this, [this] { m_pressing = false; });
            QWidget *window = QApplication::activeWindow();
            if (!window)
                window = static_cast<QWidget *>(watched)->window();
            HelpWindow::OpenHelpTopic(HelpTopicOf(window));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_pressing = false;
};

QPointer<HelpWindow> &Single()
{
    static QPointer<HelpWindow> window;
    return window;
}

} // namespace

void SetHelpTopic(QWidget *window, int topic)
{
    window->setProperty(HelpTagProperty, topic);
}

int HelpTopicOf(const QWidget *window)
{
    // A window without a tag of its own has none: it does not borrow its
    // parent window's topic.
    const QVariant tag = window ? window->window()->property(HelpTagProperty) : QVariant();
    return tag.isValid() ? tag.toInt() : 0;
}

HelpWindow::HelpWindow(std::unique_ptr<THelpTopics> topics, QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_ui(std::make_unique<Ui::HelpWindow>()),
      m_topics(std::move(topics))
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpWindowTag);
    new QShortcut(QKeySequence::Print, this, this, &HelpWindow::Print);

    connect(m_ui->backButton, &QPushButton::clicked, this, &HelpWindow::Back);
    connect(m_ui->forwardButton, &QPushButton::clicked, this, &HelpWindow::Forward);
    connect(m_ui->printButton, &QPushButton::clicked, this, &HelpWindow::Print);
    connect(m_ui->previewButton, &QPushButton::clicked, this, &HelpWindow::PrintPreview);
    connect(m_ui->browser, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &HelpWindow::OnFocusWindowChanged);
}

HelpWindow::~HelpWindow()
{
    QFile::remove(PageFile());
}

QTextBrowser *HelpWindow::browser() const
{
    return m_ui->browser;
}

QPushButton *HelpWindow::backButton() const
{
    return m_ui->backButton;
}

QPushButton *HelpWindow::forwardButton() const
{
    return m_ui->forwardButton;
}

HelpWindow &HelpWindow::Instance()
{
    if (!Single()) {
        Single() = new HelpWindow(std::make_unique<THelpTopics>(DataFile(QStringLiteral("Help.dat"))));
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, Single().data(), &QObject::deleteLater);
    }
    return *Single();
}

void HelpWindow::OpenHelpTopic(int number)
{
    Instance().Open(number);
}

QString HelpWindow::PageFile()
{
    return DataFile(QStringLiteral("help.htm"));
}

void HelpWindow::Open(int number)
{
    m_history.Open(number);
    show();
    raise();
    activateWindow();
    ShowCurrent();
}

void HelpWindow::Back()
{
    m_history.Back();
    ShowCurrent();
}

void HelpWindow::Forward()
{
    m_history.Forward();
    ShowCurrent();
}

void HelpWindow::FollowLink(const QUrl &link)
{
    const THelpLink action = ClassifyHelpLink(link.toString());
    switch (action.action) {
    case THelpLink::ShowTopic:
        m_history.Follow(action.topic);
        ShowCurrent();
        break;
    case THelpLink::OpenExternal: Prompts().OpenExternal(this, QUrl(action.target)); break;
    case THelpLink::FollowNormally: {
        if (IsWebOrMailAddress(link))
            Prompts().OpenExternal(this, link);
        break;
    }
    case THelpLink::Ignore: break;
    }
}

void HelpWindow::ShowCurrent()
{
    m_ui->backButton->setEnabled(m_history.CanGoBack());
    m_ui->forwardButton->setEnabled(m_history.CanGoForward());
    const int topic = m_history.Current();
    if (m_shownOnce && topic == m_shownTopic)
        return;
    const QString page = m_topics->Page(topic);
    try {
        ReplaceFileSafely(PageFile(), HtmlToAnsi(page));
    } catch (const EKorvaneError &) {
        // The page is shown from memory all the same.
    }
    m_ui->browser->setHtml(page);
    m_shownTopic = topic;
    m_shownOnce = true;
}

bool HelpWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && m_history.Current() != -1)
        ShowCurrent();
    return QWidget::event(e);
}

void HelpWindow::OnFocusWindowChanged()
{
    // Another window of the program became active: step aside. Dialogs this
    // window opened itself (printing) do not count.
    QWindow *focus = QGuiApplication::focusWindow();
    if (!focus || !isVisible() || !windowHandle() || focus == windowHandle())
        return;
    for (QWindow *w = focus; w; w = w->transientParent()) {
        if (w == windowHandle())
            return;
    }
    hide();
}

void HelpWindow::Print()
{
    PrintPages(this, BrowserPages(*m_ui->browser));
}

void HelpWindow::PrintPreview()
{
    PreviewPages(this, BrowserPages(*m_ui->browser));
}

void InstallHelpKey()
{
    static HelpKeyFilter *filter = nullptr;
    if (!filter) {
        filter = new HelpKeyFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

} // namespace korvane::ui
