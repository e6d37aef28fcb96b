/*
 * Builds the main window: a month calendar with day marks, the day panels of the selected day, and
 * menus and a toolbar generated from MainActions and HelpQuestions. Logging in is driven from
 * window activation. Activate offers account creation and login, then either loads the user's view
 * (phases, today, panels, login offers) or, with nobody logged in and no backup window open,
 * quits. Each menu command runs its registered screen opener for the selected day, then repaints
 * the calendar or refreshes the panels as its flags ask. The opener members are set in the
 * constructor and are each checked before use.
 */
#include "MainWindow.h"

#include "AskQuestionWindow.h"
#include "BackupWindow.h"
#include "BuildConfig.h"
#include "DayPanels.h"
#include "HelpWindow.h"
#include "LoginWindow.h"
#include "MainActions.h"
#include "NewUserWindow.h"
#include "core/app/Clock.h"
#include "core/app/ErrorText.h"
#include "core/app/Session.h"
#include "core/app/StringTable.h"
#include "core/app/UsersData.h"
#include "core/energy/DayMarks.h"
#include "core/energy/DayPanel.h"
#include "core/energy/EnergyModel.h"
#include "core/energy/PhasesModel.h"
#include "core/nutrition/SharedDictionaries.h"
#include "core/storage/DayNumber.h"
#include "core/storage/VarConsts.h"
#include "ui/controls/MyBigCalendar.h"
#include "ui/controls/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvane::ui {

QString SupportMailAddress()
{
    // Set by the build (the KORVANE_SUPPORT_ADDRESS cache variable).
    return QStringLiteral(KORVANE_SUPPORT_ADDRESS);
}

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Korvane"));
    SetHelpTopic(this, 20);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);

    m_titleLabel = new QLabel(QStringLiteral("Korvane "), central);
    m_userLabel = new QLabel(central);
    QFont big = m_userLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    m_userLabel->setFont(big);

    auto *previous = new QToolButton(central);
    previous->setArrowType(Qt::LeftArrow);
    previous->setToolTip(QStringLiteral("Previous month"));
    previous->setAccessibleName(previous->toolTip());
    auto *next = new QToolButton(central);
    next->setArrowType(Qt::RightArrow);
    next->setToolTip(QStringLiteral("Next month"));
    next->setAccessibleName(next->toolTip());
    m_monthLabel = new QLabel(central);
    m_monthLabel->setAlignment(Qt::AlignCenter);
    m_monthLabel->setFont(big);

    auto *monthBar = new QHBoxLayout;
    monthBar->addWidget(previous);
    monthBar->addWidget(m_monthLabel, 1);
    monthBar->addWidget(next);

    m_calendar = new MyBigCalendar(central);
    m_calendar->setNavigationBarVisible(false);

    m_panels = new DayPanels(central);
    m_panels->hide();

    auto *left = new QVBoxLayout;
    left->addWidget(m_titleLabel);
    left->addWidget(m_userLabel);
    left->addLayout(monthBar);
    left->addWidget(m_calendar, 1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 4);
    columns->addWidget(m_panels, 5);
    layout->addLayout(columns);
    setCentralWidget(central);
    // Every calendar cell is painted through DrawDayMarks, which reads m_phases. RepaintCalendar
    // refreshes that copy before asking for a repaint.
    m_calendar->SetDayMarker(
        [this](QPainter *painter, const QRect &cell, QDate day) { DrawDayMarks(painter, cell, day); });

    // The title uses English month names whatever the system locale, followed by a space and the
    // year shown.
    auto showMonth = [this] {
        m_monthLabel->setText(QLocale(QLocale::English).standaloneMonthName(m_calendar->monthShown()) + u' '
                              + QString::number(m_calendar->yearShown()));
    };
    connect(previous, &QToolButton::clicked, m_calendar, &MyBigCalendar::PreviousMonth);
    connect(next, &QToolButton::clicked, m_calendar, &MyBigCalendar::NextMonth);
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, showMonth);
    // Selecting another day recomputes the panels for that day.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &MainWindow::Refresh);
    // Choosing a day opens the food log only when that command is enabled, that is, a screen is
    // registered and someone is logged in.
    connect(m_calendar, &MyBigCalendar::DayChosen, this, [this] {
        if (QAction *foodLog = action(TActionId::FoodLog); foodLog && foodLog->isEnabled())
            foodLog->trigger();
    });
    showMonth();

    BuildMenus();
    // This must follow BuildMenus, because SetUserName calls UpdateActions, which dereferences the
    // QAction of every command held in m_actions.
    SetUserName({});
    resize(1280, 800);
    // WarmCaches runs after every login; it is kept in a member so it can be replaced or cleared.
    WarmCaches = [] { WarmDayCaches(); };

    OpenNewUserWindow = [](QWidget *parent) {
        NewUserWindow window(parent);
        window.exec();
    };
    OpenLoginWindow = [](QWidget *parent) {
        LoginWindow window(parent);
        window.exec();
    };
    BackupWindowOpen = &BackupWindow::IsOpen;
}

bool MainWindow::event(QEvent *event)
{
    // Activation only schedules Activate for the next event-loop turn, and only while m_loginLoop
    // is set and no Activate is running. The modal windows that Activate opens would otherwise
    // re-enter it when the main window is activated again.
    if (event->type() == QEvent::WindowActivate && m_loginLoop && !m_activating)
        QTimer::singleShot(0, this, &MainWindow::Activate);
    return QMainWindow::event(event);
}

void MainWindow::Activate()
{
    // This guards against re-entry. The scope guard clears m_activating on every exit, including
    // an exception thrown from a window opened here.
    if (m_activating)
        return;
    m_activating = true;
    const auto done = qScopeGuard([this] { m_activating = false; });

    m_titleLabel->setText(QStringLiteral("Korvane ") + StringTableText(sidVersion));
    // A food database the start-up load found missing or damaged is told
    // once, before anyone logs in; everything else works without it.
    if (!m_foodNoticeShown) {
        m_foodNoticeShown = true;
        const QString notice = FoodDatabaseNotice();
        if (!notice.isEmpty())
            Prompts().Warning(this, notice);
    }
    // This is read once, before any window opens. While a backup window is open, having nobody
    // logged in leads neither to the login window nor to quitting.
    const bool backupOpen = BackupWindowOpen && BackupWindowOpen();
    // With no accounts at all the new-user window comes first. If that leaves someone logged in,
    // the login window below is skipped.
    if (UserList().empty() && OpenNewUserWindow)
        OpenNewUserWindow(this);
    if (!LoggedIn() && !backupOpen && OpenLoginWindow)
        OpenLoginWindow(this);
    if (LoggedIn()) {
        SetUserName(CurrentUser()->UName);
        m_panels->show();
        m_phases = CopyPhases();
        // After each login the calendar selects today and shows its month. A changed selection
        // already triggers Refresh through selectionChanged, and the explicit call covers the case
        // where the date did not change.
        m_calendar->setSelectedDate(TodayDate());
        m_calendar->setCurrentPage(TodayDate().year(), TodayDate().month());
        Refresh();
        if (WarmCaches)
            WarmCaches();
        // Offers run once per login; m_offersMade is cleared on the nobody-logged-in path below
        // and by LogOff.
        MakeLoginOffers();
        return;
    }
    m_offersMade = false;
    SetUserName({});
    m_panels->hide();
    m_phases.clear();
    // Nobody is logged in after the login window, for example after its exit button: the program
    // ends unless a backup window is still open.
    if (!backupOpen) {
        close();
        QCoreApplication::exit(0);
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing is refused while the session cannot be committed: the event is ignored, so the
    // window stays open and the user can try again.
    try {
        CommitSession();
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("Your records could not be written, so Korvane stays open."),
                                            error));
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::MakeLoginOffers()
{
    if (m_offersMade)
        return;
    m_offersMade = true;
    for (const TMainAction &a : MainActions()) {
        // Each registered offer runs in menu order, and only while someone is still logged in.
        if (const TLoginOffer offer = LoginOfferFor(a.Id); offer && LoggedIn())
            offer(this);
    }
}

void MainWindow::LogOff()
{
    m_offersMade = false;
    // The windows a login offered show that user's records: they close first.
    for (QDialog *offered : findChildren<QDialog *>(Qt::FindDirectChildrenOnly)) {
        if (offered->isVisible() && !offered->isModal())
            offered->close();
    }
    Logoff();
    SetUserName({});
    // With nobody logged in, Activate shows the login window again, or quits when no one logs in
    // and no backup window is open.
    Activate();
}

MainWindow::~MainWindow() = default;

QAction *MainWindow::action(TActionId id) const
{
    // MainAction throws for an identifier outside the table. A name missing from m_actions gives a
    // null QAction.
    return m_actions.value(MainAction(id).Name);
}

QDate MainWindow::selectedDay() const
{
    return m_calendar->selectedDate();
}

void MainWindow::BuildMenus()
{
    QToolBar *toolbar = addToolBar(QStringLiteral("Main"));
    toolbar->setObjectName(QStringLiteral("MainToolbar"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    QHash<QString, QMenu *> menus;
    menus.insert(QStringLiteral("&File"), file);
    for (const TMainAction &a : MainActions()) {
        // The reference inserts a null entry for a new menu name, so each menu is created once, on
        // its first command, in table order. &File is added first so its commands share the menu
        // that later receives Log off and Exit.
        QMenu *&menu = menus[a.Menu];
        if (!menu)
            menu = menuBar()->addMenu(a.Menu);
        QAction *action = menu->addAction(a.MenuText);
        action->setObjectName(a.Name);
        if (!a.Shortcut.isEmpty()) {
            action->setShortcut(a.Shortcut);
            // With WindowShortcut, the Ctrl+1 to Ctrl+4 keys act only while the main window is the
            // active window.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        m_actions.insert(a.Name, action);
        // The command is captured by value, and RunScreen looks up the opener at trigger time. A
        // screen registered after the menus were built still opens, once UpdateActions has enabled
        // it.
        connect(action, &QAction::triggered, this, [this, a] { RunScreen(a); });
        if (a.OnToolbar)
            toolbar->addAction(action);
    }

    QAction *logOff = file->addAction(QStringLiteral("Log &off"));
    logOff->setObjectName(QStringLiteral("LogOffAction"));
    m_actions.insert(logOff->objectName(), logOff);
    connect(logOff, &QAction::triggered, this, &MainWindow::LogOff);
    file->addSeparator();
    QAction *exit = file->addAction(QStringLiteral("E&xit..."));
    exit->setObjectName(QStringLiteral("ExitAction"));
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    m_actions.insert(exit->objectName(), exit);
    connect(exit, &QAction::triggered, this, [this] {
        // Exit commits the session itself. close() then runs closeEvent, which commits again
        // before the window closes.
        CommitSession();
        close();
        QCoreApplication::exit(0);
    });

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    for (const THelpQuestion &q : HelpQuestions()) {
        QAction *action = help->addAction(q.MenuText);
        action->setObjectName(q.Name);
        m_actions.insert(q.Name, action);
        const int topic = q.HelpTopic;
        // The topic number is captured by value, so each question opens its own topic.
        connect(action, &QAction::triggered, this, [topic] { HelpWindow::OpenHelpTopic(topic); });
    }
    help->addSeparator();
    QAction *ask = help->addAction(QStringLiteral("He&lp"));
    ask->setObjectName(QStringLiteral("AskQuest"));
    m_actions.insert(ask->objectName(), ask);
    connect(ask, &QAction::triggered, this, &MainWindow::ShowAskQuestion);
    QAction *about = help->addAction(QStringLiteral("Ab&out"));
    about->setObjectName(QStringLiteral("AboutAction"));
    m_actions.insert(about->objectName(), about);
    connect(about, &QAction::triggered, this, &MainWindow::ShowAbout);
}

void MainWindow::SetUserName(const QString &name)
{
    // The logged-in state used by the menus follows the name shown: an empty name means nobody is
    // logged in.
    m_loggedIn = !name.isEmpty();
    m_userLabel->setText(m_loggedIn ? name : QStringLiteral("Nobody is logged in"));
    UpdateActions();
}

void MainWindow::UpdateActions()
{
    for (const TMainAction &a : MainActions())
        m_actions.value(a.Name)->setEnabled(bool(ScreenFor(a.Id)) && (m_loggedIn || !a.NeedsUser));
    m_actions.value(QStringLiteral("LogOffAction"))->setEnabled(m_loggedIn);
}

void MainWindow::RunScreen(const TMainAction &action)
{
    const TScreenOpener open = ScreenFor(action.Id);
    if (!open)
        return;
    // The screen receives the selected day as a day number. After it returns, the flags decide
    // whether to repaint, which also copies the phases again, and whether to refresh.
    open(this, DateToDayNumber(selectedDay()));
    if (action.Flags & TMainAction::RepaintsCalendar)
        RepaintCalendar();
    if (action.Flags & TMainAction::Refreshes)
        Refresh();
    // Back to the main window, wherever the closed screen's last question left the keyboard.
    ReturnFocus();
}

void MainWindow::ReturnFocus()
{
    activateWindow();
    raise();
    // The calendar takes the focus only when no modal window is up, so a dialog that is still open
    // keeps the keyboard.
    if (QApplication::activeModalWidget() == nullptr)
        m_calendar->setFocus(Qt::OtherFocusReason);
}

void MainWindow::Refresh()
{
    if (LoggedIn()) {
        const TDayPanel panel = ComputeDayPanel(DateToDayNumber(selectedDay()));
        m_panels->Show(panel, DayPanelTexts(panel));
        Q_EMIT refreshRequested(selectedDay());
        // The weigh-in question is asked at most once while WeightDriftAnnounced stays set.
        // Accepting opens the bodyweight log, then repaints and calls Refresh again, which finds
        // the flag set and does not ask a second time.
        if (WeightDriftDetected && !WeightDriftAnnounced) {
            WeightDriftAnnounced = true;
            const bool weighIn = Prompts().Confirm(
                this, QStringLiteral("Based on your food reports, Korvane has detected that your weight has changed "
                                     "significantly since your last \"Weigh In\".Please, weigh in your bodyweight "
                                     "today. It will help Korvane learn about your current metabolic rate and make the "
                                     "calorie calculations more accurate. Do you want to \"Weigh In\" now?"));
            if (weighIn) {
                if (const TScreenOpener open = ScreenFor(TActionId::WeightLogAction)) {
                    open(this, DateToDayNumber(selectedDay()));
                    RepaintCalendar();
                    Refresh();
                }
            }
        }
        return;
    }
    // With nobody logged in the panels are left untouched (Activate hides them), and only the
    // signal goes out.
    Q_EMIT refreshRequested(selectedDay());
}

void MainWindow::RepaintCalendar()
{
    // The phases are copied again only for a logged-in user; otherwise the list is emptied, and
    // DrawDayMarks draws nothing in that case.
    m_phases = LoggedIn() ? CopyPhases() : QList<TPhaseStat>();
    m_calendar->RepaintMarks();
}

namespace {


/** The calendar icons: weigh-in, measurements, workout, activity. */
void DrawDayIcon(QPainter *painter, const QRect &box, TDayIcon icon)
{
    static const struct
    {
        QColor colour;
        QChar letter;
    } looks[] = {{QColor(30, 90, 200), u'W'},
                 {QColor(140, 60, 170), u'M'},
                 {QColor(210, 110, 20), u'T'},
                 {QColor(30, 150, 60), u'A'}};
    // icon is used as the index into looks, so its value picks the colour and letter in the order
    // listed above.
    const auto &look = looks[icon];
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(look.colour);
    painter->drawRoundedRect(box, 3, 3);
    painter->setPen(Qt::white);
    QFont font = painter->font();
    font.setBold(true);
    font.setPixelSize(11);
    painter->setFont(font);
    painter->drawText(box, Qt::AlignCenter, QString(look.letter));
}

} // namespace

void MainWindow::DrawDayMarks(QPainter *painter, const QRect &cell, QDate day) const
{
    if (!LoggedIn())
        return;
    const TDayMarks marks = DayMarksOf(DateToDayNumber(day), m_phases);
    // The flags take the phases' own colours, as the phases grid shows them
    // (system colours included).
    for (int i = 0; i < marks.PhaseColors.size(); ++i) {
        // Phase flags form a row of 10-pixel squares from the top-left corner, 11 pixels apart, so
        // the third flag spans x from left+24 to left+33. A colour that PhaseColorRgb does not
        // resolve leaves its slot empty.
        if (const std::optional<uint32_t> rgb = PhaseColorRgb(marks.PhaseColors[i]))
            painter->fillRect(QRect(cell.left() + 2 + i * 11, cell.top() + 2, 10, 10), QColor::fromRgb(QRgb(*rgb)));
    }
    for (int i = 0; i < marks.Icons.size(); ++i)
        DrawDayIcon(painter, QRect(cell.left() + 2 + i * 18, cell.bottom() - 17, 16, 16), marks.Icons[i]);
}

void MainWindow::ShowAskQuestion()
{
    AskQuestionWindow window(this);
    window.exec();
}

void MainWindow::ShowAbout()
{
    // The version from the string table is HTML-escaped before it goes into the rich-text body.
    Prompts().About(this, QStringLiteral("About Korvane"),
                    QStringLiteral("<h3>Korvane %1</h3><p>Personal nutrition, bodyweight and training records, "
                                   "and bodyweight steered by energy balance.</p>"
                                   "<p>Food data: USDA National Nutrient Database for Standard Reference "
                                   "(public domain).</p>")
                        .arg(StringTableText(sidVersion).toHtmlEscaped()));
}

} // namespace korvane::ui
