/*
 * The food log screen: a tab bar with the favourite foods, the search results and one tab per open
 * log or menu, a food list showing the rows of the current tab, and three panels for energy
 * balance, composition and plan. All data lives in TFoodLogModel, and the window only copies it
 * into widgets: Refresh runs FillList, ShowPanels and UpdateCommands in that order, while FillTabs
 * and FillTargets rebuild the tab bar and the target and meal combos after documents change. Each
 * command calls the model and then resynchronises. Model errors are caught by Guarded, which warns
 * and resynchronises everything. Closing the dialog goes through CloseScreen, which lets the model
 * ask about unsaved documents.
 */
#include "FoodLogWindow.h"

#include "ui_FoodLogWindow.h"

#include "FoodEditorWindow.h"
#include "MenuOptionsDialog.h"
#include "OpenLogDialog.h"
#include "OpenMenuDialog.h"
#include "PortionDialog.h"
#include "core/app/ErrorText.h"
#include "core/nutrition/FoodDB.h"
#include "core/nutrition/FrequentFoods.h"
#include "core/nutrition/MenuDB.h"
#include "core/nutrition/PortionModel.h"
#include "core/reports/MyReports.h"
#include "core/storage/VarConsts.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"
#include "ui/reports/ReportViewer.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace korvane::ui {

namespace {

// The help topic for the whole screen, used by SetHelpTopic, the button box's Help button and the
// Help action; the more specific menu topics are paired with their actions in ConnectCommands.
constexpr int HelpTopic = 50;
// Roles for the data kept on column 0 of each list item, starting at Qt::UserRole so they never
// clash with Qt's own roles. KindRole holds the row kind as an int, or -1 for the note about the
// food database. MealRole and PortionRole index into a document's meals. FoodRole indexes the
// search results or the favourites, depending on the tab.
enum { KindRole = Qt::UserRole, MealRole, PortionRole, FoodRole };

/** A small icon showing one character: the star of the favourites, the pen of the logging target. */
QIcon MarkIcon(QChar Glyph, const QColor &Colour)
{
    // The glyph is drawn at 14 pixels, centred on a transparent 16×16 pixmap, so only the
    // character shows against the tab.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Colour);
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(Glyph));
    return QIcon(pixmap);
}

// ptNormal gives an empty string, which Coloured takes to mean no colour span at all.
QString ToneColour(TPanelTone Tone)
{
    switch (Tone) {
    case ptRed: return QStringLiteral("#c0392b");
    case ptBlue: return QStringLiteral("#1f5fa8");
    case ptNormal: break;
    }
    return {};
}

// Each mark ends in a space so that it stands apart from the text that follows; pmNone adds
// nothing, so the line starts straight with its text.
QString MarkHtml(TPanelMark Mark)
{
    switch (Mark) {
    case pmSuccess: return QStringLiteral("<span style=\"color:#2e8b57\">&#10004;</span> ");
    case pmFailure: return QStringLiteral("<span style=\"color:#c0392b\">&#10008;</span> ");
    case pmNotApplicable: return QStringLiteral("<span style=\"color:gray\">&#8211;</span> ");
    case pmNone: break;
    }
    return {};
}

// The text is HTML-escaped in both branches, so model text shows literally in the rich-text
// labels: "5 < 7" becomes "5 &lt; 7", with or without a colour span around it.
QString Coloured(const QString &Text, TPanelTone Tone)
{
    const QString colour = ToneColour(Tone);
    return colour.isEmpty() ? Text.toHtmlEscaped()
                            : QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour, Text.toHtmlEscaped());
}

// Only a single plain ASCII letter counts. Shift is allowed, so capitals start a search, but Ctrl,
// Alt or Meta shortcuts do not. Digits, spaces, accented letters and keys with no text or several
// characters are refused as well.
bool IsLetter(const QKeyEvent *Event)
{
    if (Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = Event->text();
    if (text.size() != 1)
        return false;
    const QChar c = text.front();
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Accepts both the main Return key and the keypad Enter.
bool IsEnter(const QKeyEvent *Event)
{
    return Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
}

} // namespace

FoodLogWindow::FoodLogWindow(double Day, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::FoodLogWindow>()),
      m_model(std::make_unique<TFoodLogModel>(Day))
{
    m_ui->setupUi(this);
    // Places the menu bar at the top of the dialog's main layout, because a QDialog has no menu
    // bar slot of its own.
    m_ui->mainLayout->setMenuBar(m_ui->menuBar);
    SetHelpTopic(this, HelpTopic);
    for (QGroupBox *box : {m_ui->balanceBox, m_ui->compositionBox, m_ui->planBox})
        box->setMinimumWidth(320);
    // The last column does not stretch; FillList stretches column 0 and gives the number columns
    // fixed widths.
    m_ui->foodList->header()->setStretchLastSection(false);
    m_ui->foodList->header()->setSectionsClickable(true);
    m_ui->categoryCombo->addItems(TFoodLogModel::Categories());
    m_ui->tabBar->setExpanding(false);
    // Keyboard focus only, so clicking a tab leaves focus where it was, for example in the search
    // box.
    m_ui->tabBar->setFocusPolicy(Qt::TabFocus);
    // Makes the tab bar emit customContextMenuRequested, which ConnectCommands routes to
    // TabContextMenu.
    m_ui->tabBar->setContextMenuPolicy(Qt::CustomContextMenu);
    // Names any tool button inside the search box, such as its clear button, for accessibility; if
    // there is none, the loop does nothing.
    for (QToolButton *clear : m_ui->searchEdit->findChildren<QToolButton *>())
        clear->setAccessibleName(QStringLiteral("Clear the search"));

    m_filling = true;
    // The two fixed tabs come first; FillTabs appends the document tabs after them, from
    // FirstDocumentTab on.
    m_ui->tabBar->addTab(MarkIcon(QChar(0x2605), QColor(0xe0, 0xa0, 0x00)), QStringLiteral("Favorite Foods"));
    m_ui->tabBar->addTab(QStringLiteral("Search Results"));
    m_filling = false;
    // FillTabs adds a tab per open document, and FillTargets fills the target and meal combos from
    // the model.
    FillTabs();
    FillTargets();

    // Routes key presses from all of these widgets, and mouse presses on the tab bar, through
    // eventFilter. That is how a letter typed anywhere starts a search, Enter logs or finds, and
    // dragging a tab merges documents.
    for (QWidget *w : {static_cast<QWidget *>(m_ui->foodList), static_cast<QWidget *>(m_ui->tabBar),
                       static_cast<QWidget *>(m_ui->categoryCombo), static_cast<QWidget *>(m_ui->targetCombo),
                       static_cast<QWidget *>(m_ui->mealCombo), static_cast<QWidget *>(m_ui->searchEdit)})
        w->installEventFilter(this);
    // Signals are connected only after the widgets are filled, so the initial filling triggers no
    // handler.
    ConnectCommands();

    // Opens on the logging target's tab; ShowTab refreshes whether or not the tab index actually
    // changes.
    ShowTab(FirstDocumentTab + m_model->Target());
    m_ui->searchEdit->setFocus();
}

FoodLogWindow::~FoodLogWindow() = default;

void FoodLogWindow::ConnectCommands()
{
    connect(m_ui->searchEdit, &QLineEdit::textEdited, this, &FoodLogWindow::LiveSearch);
    connect(m_ui->findButton, &QPushButton::clicked, this, &FoodLogWindow::Find);
    // A new category reruns the live search with the text already typed.
    connect(m_ui->categoryCombo, &QComboBox::activated, this, [this] { LiveSearch(m_ui->searchEdit->text()); });
    // m_filling silences this while FillTabs removes and adds tabs, each of which can emit
    // currentChanged; FillTabs then refreshes once by itself if the current tab changed.
    connect(m_ui->tabBar, &QTabBar::currentChanged, this, [this](int) {
        if (!m_filling)
            Refresh();
    });
    connect(m_ui->tabBar, &QTabBar::customContextMenuRequested, this, &FoodLogWindow::TabContextMenu);
    // The default meal is reset to 0 because meal indices belong to the old target's meals.
    // FillTabs moves the pen icon, FillTargets reloads the meal names, and the panels are redrawn
    // from the model.
    connect(m_ui->targetCombo, &QComboBox::activated, this, [this](int index) {
        m_model->SetTarget(index);
        m_model->SetDefaultMeal(0);
        FillTabs();
        FillTargets();
        ShowPanels();
    });
    // Only changes which meal PortionDialog preselects; LogFood and Paste pass DefaultMeal to it.
    connect(m_ui->mealCombo, &QComboBox::activated, this, [this](int index) { m_model->SetDefaultMeal(index); });
    connect(m_ui->foodList, &QTreeWidget::itemDoubleClicked, this, &FoodLogWindow::ItemActivated);
    connect(m_ui->foodList, &QTreeWidget::customContextMenuRequested, this, &FoodLogWindow::ContextMenu);
    connect(m_ui->foodList, &QTreeWidget::currentItemChanged, this, &FoodLogWindow::UpdateCommands);
    connect(m_ui->foodList->header(), &QHeaderView::sectionClicked, this, &FoodLogWindow::HeaderClicked);
    // The Log button does the same as a double-click on the current row.
    connect(m_ui->logButton, &QPushButton::clicked, this, [this] { ItemActivated(m_ui->foodList->currentItem()); });
    connect(m_ui->saveButton, &QPushButton::clicked, this, &FoodLogWindow::SaveCurrent);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &FoodLogWindow::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &FoodLogWindow::reject);
    connect(m_ui->buttonBox, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    for (QAbstractButton *button : m_ui->buttonBox->buttons())
        if (auto *push = qobject_cast<QPushButton *>(button))
            push->setAutoDefault(false);
    // Return belongs to the find box and the lists: OK is Alt+O, Cancel Escape.
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));

    connect(m_ui->actionOpenLog, &QAction::triggered, this, &FoodLogWindow::OpenLog);
    connect(m_ui->actionOpenMenu, &QAction::triggered, this, &FoodLogWindow::OpenMenu);
    connect(m_ui->actionNewMenu, &QAction::triggered, this, &FoodLogWindow::NewMenu);
    for (QAction *action : {m_ui->actionLogSave, m_ui->actionMenuSave})
        connect(action, &QAction::triggered, this, &FoodLogWindow::SaveCurrent);
    // Ctrl+S saves the log or menu shown, or the logging target while a food list is shown.
    auto *save = new QShortcut(QKeySequence::Save, this);
    // On a fixed tab CurrentDocument is -1, so Ctrl+S saves the logging target instead.
    connect(save, &QShortcut::activated, this, [this] {
        SaveDocument(CurrentDocument() >= 0 ? CurrentDocument() : m_model->Target());
    });
    // Log Notes and Menu Options both open MenuOptionsDialog through EditNotes.
    for (QAction *action : {m_ui->actionLogNotes, m_ui->actionMenuOptions})
        connect(action, &QAction::triggered, this, &FoodLogWindow::EditNotes);
    for (QAction *action : {m_ui->actionLogCopy, m_ui->actionMenuCopy})
        connect(action, &QAction::triggered, this, &FoodLogWindow::CopyDocument);
    for (QAction *action : {m_ui->actionLogPrint, m_ui->actionMenuPrint})
        connect(action, &QAction::triggered, this, &FoodLogWindow::PrintCurrent);
    for (QAction *action : {m_ui->actionLogClose, m_ui->actionMenuClose})
        connect(action, &QAction::triggered, this, &FoodLogWindow::CloseCurrent);
    connect(m_ui->actionMenuDelete, &QAction::triggered, this, &FoodLogWindow::DeleteCurrent);
    connect(m_ui->actionLogFood, &QAction::triggered, this,
            [this] { ItemActivated(m_ui->foodList->currentItem()); });
    connect(m_ui->actionAddFavourite, &QAction::triggered, this, &FoodLogWindow::AddFavourite);
    connect(m_ui->actionDeleteFavourite, &QAction::triggered, this, &FoodLogWindow::DeleteFavourite);
    connect(m_ui->actionEditPortion, &QAction::triggered, this, &FoodLogWindow::EditPortion);
    connect(m_ui->actionCopy, &QAction::triggered, this, &FoodLogWindow::CopyRow);
    connect(m_ui->actionPaste, &QAction::triggered, this, &FoodLogWindow::Paste);
    connect(m_ui->actionRemove, &QAction::triggered, this, &FoodLogWindow::RemoveRow);
    connect(m_ui->actionHelp, &QAction::triggered, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    // Pairs each specific help action with its topic; connected in the loop below.
    const std::pair<QAction *, int> topics[] = {{m_ui->actionHelpSearch, 51},     {m_ui->actionHelpFastLog, 52},
                                                {m_ui->actionHelpDrag, 53},       {m_ui->actionHelpFavourites, 54},
                                                {m_ui->actionHelpMenus, 55},      {m_ui->actionHelpNames, 56}};
    for (const auto &[action, topic] : topics)
        connect(action, &QAction::triggered, this, [topic = topic] { HelpWindow::OpenHelpTopic(topic); });
    // The function pointer's type picks the UserFoodCommand overload: NewUserFood takes only the
    // parent, and the other three also take the current food.
    connect(m_ui->actionNewFood, &QAction::triggered, this, [this] { UserFoodCommand(NewUserFood); });
    connect(m_ui->actionEditFood, &QAction::triggered, this, [this] { UserFoodCommand(EditUserFood); });
    connect(m_ui->actionEditFoodCopy, &QAction::triggered, this, [this] { UserFoodCommand(EditACopyOfFood); });
    connect(m_ui->actionDeleteFood, &QAction::triggered, this, [this] { UserFoodCommand(DeleteUserFoodAsked); });
}

// A command returns true when it changed the user foods; the search is then run again, because the
// old entries may now point to foods that were removed or renamed.
void FoodLogWindow::UserFoodCommand(bool (*Command)(QWidget *))
{
    if (Command(this))
        RepeatSearch();
}

void FoodLogWindow::UserFoodCommand(bool (*Command)(QWidget *, const TFoodItem &))
{
    // FoodOf gives a food only for a food entry on the search or favourites tab, so on meal rows,
    // the note or an empty list the command is not run at all.
    const TFoodItem *food = FoodOf(m_ui->foodList->currentItem());
    if (food && Command(this, *food))
        RepeatSearch();
}

void FoodLogWindow::RepeatSearch()
{
    // The entries may stand for foods that are gone or renamed now.
    m_model->Search(m_ui->searchEdit->text(), m_ui->categoryCombo->currentIndex(), false);
    Refresh();
}

// Brings the tab bar in line with the model's documents. Extra tabs are removed from the end,
// missing ones appended, and then every document tab is retitled, with the pen icon only on the
// target. For example, with two fixed tabs and three documents there are five tabs; after one
// document closes, the last tab goes and the remaining titles shift into place.
void FoodLogWindow::FillTabs()
{
    m_filling = true;
    const int current = m_ui->tabBar->currentIndex();
    // Removing tabs from the end keeps the fixed tabs and the indices of the earlier document tabs
    // unchanged.
    while (m_ui->tabBar->count() > FirstDocumentTab + m_model->DocumentCount())
        m_ui->tabBar->removeTab(m_ui->tabBar->count() - 1);
    for (int i = 0; i < m_model->DocumentCount(); ++i) {
        const int tab = FirstDocumentTab + i;
        if (tab >= m_ui->tabBar->count())
            m_ui->tabBar->addTab(QString());
        m_ui->tabBar->setTabText(tab, m_model->TabTitle(i));
        m_ui->tabBar->setTabIcon(tab,
                                 i == m_model->Target() ? MarkIcon(QChar(0x270E), QColor(0x1f, 0x5f, 0xa8)) : QIcon());
    }
    m_filling = false;
    if (m_ui->tabBar->currentIndex() != current)
        Refresh(); // the current tab closed
}

void FoodLogWindow::FillTargets()
{
    // Programmatic clear and setCurrentIndex do not emit QComboBox::activated, so refilling the
    // combos never runs their handlers.
    m_ui->targetCombo->clear();
    for (int i = 0; i < m_model->DocumentCount(); ++i)
        m_ui->targetCombo->addItem(m_model->TargetName(i));
    m_ui->targetCombo->setCurrentIndex(m_model->Target());
    m_ui->mealCombo->clear();
    // The meal combo lists the meals of the current logging target, with the default meal
    // selected.
    m_ui->mealCombo->addItems(m_model->TargetMealNames());
    m_ui->mealCombo->setCurrentIndex(m_model->DefaultMeal());
}

void FoodLogWindow::ShowTab(int Tab)
{
    // setCurrentIndex emits currentChanged only when the index actually changes, so reselecting
    // the same tab needs an explicit Refresh.
    if (m_ui->tabBar->currentIndex() == Tab)
        Refresh();
    else
        m_ui->tabBar->setCurrentIndex(Tab); // refreshes
}

// Full resynchronisation after the set of documents, their titles or the target may have changed.
// It refreshes at the end even if FillTabs has already refreshed.
void FoodLogWindow::DocumentsChanged()
{
    FillTabs();
    FillTargets();
    Refresh();
}

void FoodLogWindow::FillList()
{
    const int tab = m_ui->tabBar->currentIndex();
    const bool document = tab >= FirstDocumentTab;
    // Favourites and search results use the food headers; a document tab lists its own rows under
    // the log headers.
    std::vector<TFoodRow> rows = tab == FavouritesTab ? m_model->FavouriteRows()
                                 : tab == SearchTab   ? m_model->SearchRows()
                                                      : m_model->DocumentRows(tab - FirstDocumentTab);
    QTreeWidget *list = m_ui->foodList;
    // The same row stays current when the same tab is listed again.
    const bool sameTab = list->property("listedTab").toInt() == tab;
    // Keeps the current row's position when the same tab is listed again; otherwise row 0 becomes
    // current.
    const int currentRow = sameTab && list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : 0;
    list->setProperty("listedTab", tab);
    // Updates stay off while the list is cleared and refilled, and are switched back on further
    // below, so nothing is painted halfway.
    list->setUpdatesEnabled(false);
    list->clear();
    QStringList headers = document ? TFoodLogModel::LogHeaders() : TFoodLogModel::FoodHeaders();
    list->setColumnCount(int(headers.size()));
    list->setHeaderLabels(headers);
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(rows.size()));
    QFont bold = list->font();
    bold.setBold(true);
    for (const TFoodRow &row : rows) {
        auto *item = new QTreeWidgetItem(row.Cells);
        item->setData(0, KindRole, int(row.Kind));
        item->setData(0, MealRole, row.Meal);
        item->setData(0, PortionRole, row.Portion);
        item->setData(0, FoodRole, row.Food);
        // Number columns are right-aligned. In a document, column 1 holds amount text and is
        // left-aligned.
        for (int c = 1; c < headers.size(); ++c)
            item->setTextAlignment(c, document && c == 1 ? Qt::AlignLeft | Qt::AlignVCenter
                                                         : Qt::AlignRight | Qt::AlignVCenter);
        // Meal header rows are bold, and so is a total row only when its first cell reads "Total";
        // other total rows stay in the normal font.
        if (row.Kind == frMeal || (row.Kind == frTotal && row.Cells.first() == QStringLiteral("Total"))) {
            for (int c = 0; c < headers.size(); ++c)
                item->setFont(c, bold);
        }
        items << item;
    }
    // All rows are added in one call rather than one at a time.
    list->addTopLevelItems(items);
    QHeaderView *header = list->header();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // Fixed widths: measuring thousands of search results on every keystroke would be felt.
    const int numberWidth = list->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16;
    for (int c = 1; c < headers.size(); ++c) {
        header->setSectionResizeMode(c, QHeaderView::Interactive);
        const int titleWidth = list->fontMetrics().horizontalAdvance(headers[c]) + 24;
        header->resizeSection(c, std::max(titleWidth, numberWidth));
    }
    if (document)
        header->resizeSection(1, list->fontMetrics().horizontalAdvance(QStringLiteral("1 1/2 cup, chopped")) + 16);
    if (!items.isEmpty())
        list->setCurrentItem(items.at(std::min(int(items.size()) - 1, std::max(0, currentRow))));
    // Without the food database there is nothing to search: the list says why.
    if (tab == SearchTab && items.isEmpty() && !FoodTree()) {
        auto *note = new QTreeWidgetItem(QStringList(FoodDatabaseProblem()));
        // Kind -1 makes FoodOf and CurrentMealRow ignore the note, and its only flag, enabled,
        // keeps it from being selected. It is added after the current item is set, so it never
        // becomes current.
        note->setData(0, KindRole, -1);
        note->setFlags(Qt::ItemIsEnabled);
        list->addTopLevelItem(note);
        note->setFirstColumnSpanned(true);
    }
    list->setUpdatesEnabled(true);
    // More matches than listed: the list holds the best, the line says how many there are.
    const QString count = tab == SearchTab ? m_model->MatchCountText() : QString();
    m_ui->matchCountLabel->setText(count);
    m_ui->matchCountLabel->setVisible(!count.isEmpty());
}

void FoodLogWindow::ShowPanels()
{
    // Copies the model's three panels into the labels. Text is escaped or coloured here, so any
    // markup in the rich-text labels comes only from this code.
    const TFoodLogPanels panels = m_model->Panels();
    const TEnergyBalancePanel &b = panels.Balance;
    m_ui->balanceBox->setTitle(b.Title);
    m_ui->balanceDateLabel->setText(b.DateText);
    m_ui->eatenCaption->setText(b.EatenLabel);
    m_ui->burnedCaption->setText(b.BurnedLabel);
    m_ui->balanceCaption->setText(b.BalanceLabel);
    m_ui->eatenValue->setText(b.Eaten);
    m_ui->burnedValue->setText(b.Burned);
    m_ui->balanceValue->setText(Coloured(b.Balance, b.BalanceTone));

    const TCompositionPanel &c = panels.Composition;
    m_ui->compositionBox->setTitle(c.Title);
    m_ui->compositionHeading->setText(c.Heading);
    // Label i shows entry i of the panel's lists. Fiber has a grams label only, with no share and
    // no per-bodyweight value.
    QLabel *grams[] = {m_ui->compProteinGrams, m_ui->compFatsGrams, m_ui->compCarbsGrams, m_ui->compFiberGrams};
    QLabel *shares[] = {m_ui->compProteinShare, m_ui->compFatsShare, m_ui->compCarbsShare};
    QLabel *perWeight[] = {m_ui->compProteinPerWeight, m_ui->compFatsPerWeight, m_ui->compCarbsPerWeight};
    for (int i = 0; i < 4; ++i)
        grams[i]->setText(c.Grams[i]);
    for (int i = 0; i < 3; ++i) {
        shares[i]->setText(c.Shares[i]);
        perWeight[i]->setText(c.PerBodyweight[i]);
    }

    const TNutritionPlanPanel &p = panels.Plan;
    QStringList lines;
    // Each goal line is its mark followed by its coloured text. The weight-goal heading always
    // follows, and the target line only when the plan has one. The lines are joined with <br>.
    for (const TPlanLine &line : p.GoalLines)
        lines << MarkHtml(line.Mark) + Coloured(line.Text, line.Tone);
    lines << p.WeightGoalHeading.toHtmlEscaped();
    if (p.HasTarget)
        lines << MarkHtml(p.TargetMark) + p.TargetLead.toHtmlEscaped() + u' ' + Coloured(p.TargetValue, p.TargetTone)
                     + u' ' + p.TargetTail.toHtmlEscaped();
    m_ui->planText->setText(lines.join(QStringLiteral("<br>")));
}

void FoodLogWindow::Refresh()
{
    // The list comes first, because UpdateCommands reads the current item that FillList has just
    // set.
    FillList();
    ShowPanels();
    UpdateCommands();
}

int FoodLogWindow::CurrentDocument() const
{
    const int tab = m_ui->tabBar->currentIndex();
    // Gives -1 on the fixed tabs, and also when the tab bar has more tabs than the model has
    // documents, as can happen until FillTabs runs.
    return tab >= FirstDocumentTab && tab - FirstDocumentTab < m_model->DocumentCount() ? tab - FirstDocumentTab : -1;
}

// True only for a meal header row or a portion row of the current document. Meal and Portion are
// written only then, with Portion set to -1 for a meal header. For example, the third portion of
// meal 1 gives Meal 1 and Portion 2.
bool FoodLogWindow::CurrentMealRow(int &Meal, int &Portion) const
{
    const QTreeWidgetItem *item = m_ui->foodList->currentItem();
    if (CurrentDocument() < 0 || !item)
        return false;
    const int kind = item->data(0, KindRole).toInt();
    if (kind != frMeal && kind != frPortion)
        return false;
    Meal = item->data(0, MealRole).toInt();
    Portion = kind == frPortion ? item->data(0, PortionRole).toInt() : -1;
    return true;
}

// The food of a search or favourite entry, or else the logged portion of a document's portion row;
// a meal header gives none. Add Favourite uses this, so it also works on portions.
const TFoodItem *FoodLogWindow::CurrentFood() const
{
    if (const TFoodItem *food = FoodOf(m_ui->foodList->currentItem()))
        return food;
    int meal = -1, portion = -1;
    if (CurrentMealRow(meal, portion) && portion >= 0)
        return m_model->PortionAt(CurrentDocument(), meal, portion);
    return nullptr;
}

void FoodLogWindow::UpdateCommands()
{
    const int tab = m_ui->tabBar->currentIndex();
    const int document = CurrentDocument();
    const bool isLog = document >= 0 && m_model->Document(document).IsLog();
    const bool isMenu = document >= 0 && !isLog;
    const bool more = m_model->CanOpenMore();
    // listed covers only search and favourite entries, which the Log and user-food commands need;
    // food also covers portions.
    const TFoodItem *listed = FoodOf(m_ui->foodList->currentItem());
    const TFoodItem *food = CurrentFood();
    int meal = -1, portion = -1;
    const bool mealRow = CurrentMealRow(meal, portion);

    m_ui->saveButton->setEnabled(document >= 0);
    m_ui->logButton->setEnabled(listed != nullptr);
    m_ui->actionOpenLog->setEnabled(more);
    m_ui->actionOpenMenu->setEnabled(more);
    m_ui->actionNewMenu->setEnabled(more);
    m_ui->actionLogSave->setEnabled(isLog);
    m_ui->actionLogNotes->setEnabled(isLog);
    m_ui->actionLogCopy->setEnabled(isLog && more);
    m_ui->actionLogPrint->setEnabled(isLog);
    // A log can be closed only when the model allows it, whereas a menu's Close is always enabled
    // on a menu tab.
    m_ui->actionLogClose->setEnabled(isLog && m_model->CanClose(document));
    m_ui->actionMenuSave->setEnabled(isMenu);
    m_ui->actionMenuOptions->setEnabled(isMenu);
    m_ui->actionMenuCopy->setEnabled(isMenu && more);
    m_ui->actionMenuPrint->setEnabled(isMenu);
    m_ui->actionMenuClose->setEnabled(isMenu);
    m_ui->actionMenuDelete->setEnabled(isMenu);
    m_ui->actionLogFood->setEnabled(listed != nullptr);
    m_ui->actionAddFavourite->setEnabled(food && tab != FavouritesTab && TFoodLogModel::CanAddToFavourites(*food));
    m_ui->actionDeleteFavourite->setEnabled(listed && tab == FavouritesTab);
    m_ui->actionEditFood->setEnabled(listed && UserFoodOf(*listed));
    m_ui->actionEditFoodCopy->setEnabled(listed && CanEditACopy(*listed));
    m_ui->actionDeleteFood->setEnabled(listed && UserFoodOf(*listed));
    m_ui->actionEditPortion->setEnabled(mealRow && portion >= 0);
    m_ui->actionCopy->setEnabled(mealRow);
    // Paste needs a document tab and something on the food clipboard.
    m_ui->actionPaste->setEnabled(document >= 0 && !FoodClipboard().IsEmpty());
    m_ui->actionRemove->setEnabled(mealRow);
}

// Runs Command and returns true if it finished. On an EKorvaneError it shows FailureText for Line
// and resynchronises everything, since the model may have changed partly before the error. Other
// exceptions pass through.
bool FoodLogWindow::Guarded(const QString &Line, const std::function<void()> &Command)
{
    try {
        Command();
        return true;
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(Line, error));
        DocumentsChanged();
        return false;
    }
}

void FoodLogWindow::LiveSearch(const QString &Text)
{
    // Follows every keystroke; the messages wait for "Find".
    m_model->Search(Text, m_ui->categoryCombo->currentIndex(), false);
    // On another tab, switching to the search tab refreshes the panels as well; on the search tab
    // itself only the list and commands change.
    if (m_ui->tabBar->currentIndex() != SearchTab) {
        ShowTab(SearchTab);
        return;
    }
    // A search changes no log: the panels stay as they are.
    FillList();
    UpdateCommands();
}

void FoodLogWindow::Find()
{
    // Without the food tree the search tab shows the note from FillList instead of a message box.
    if (!FoodTree()) {
        ShowTab(SearchTab); // which says why nothing can be found
        return;
    }
    // True asks the search for its message. The results are listed first, and any warning is shown
    // over them.
    const TSearchMessage message = m_model->Search(m_ui->searchEdit->text(), m_ui->categoryCombo->currentIndex(), true);
    ShowTab(SearchTab);
    if (message != smNone)
        Prompts().Warning(this, SearchMessageText(message));
}

// Only the search results and favourites can be sorted; document tabs ignore header clicks. Row 0
// is made current afterwards, because the kept position would now hold a different food.
void FoodLogWindow::HeaderClicked(int Column)
{
    const int tab = m_ui->tabBar->currentIndex();
    if (tab == SearchTab)
        m_model->SortSearchResults(Column);
    else if (tab == FavouritesTab)
        m_model->SortFavourites(Column);
    else
        return;
    FillList();
    if (m_ui->foodList->topLevelItemCount() > 0)
        m_ui->foodList->setCurrentItem(m_ui->foodList->topLevelItem(0));
}

// Maps a list item to the model's food through its FoodRole index on the current tab. Other row
// kinds, out-of-range indices and document tabs give null. The pointer points into the model's
// lists, so callers that change those lists first take a copy, as LogFood and AddFavourite do.
const TFoodItem *FoodLogWindow::FoodOf(const QTreeWidgetItem *Item) const
{
    if (!Item || Item->data(0, KindRole).toInt() != frFood)
        return nullptr;
    const int food = Item->data(0, FoodRole).toInt();
    const int tab = m_ui->tabBar->currentIndex();
    if (tab == SearchTab && food >= 0 && size_t(food) < m_model->SearchResults().size())
        return &m_model->SearchResults()[size_t(food)];
    if (tab == FavouritesTab) {
        // The favourites come back by value as a list of pointers, and the returned entry points
        // at the favourite food itself.
        const std::vector<TFrequentFood *> favourites = m_model->Favourites();
        if (food >= 0 && size_t(food) < favourites.size())
            return favourites[size_t(food)];
    }
    return nullptr;
}

// A food entry is logged through the portion dialog. A portion row that is current opens the
// portion editor, while meal headers and the note do nothing. The current-item test is needed
// because CurrentMealRow reads the current item, not Item.
void FoodLogWindow::ItemActivated(QTreeWidgetItem *Item)
{
    if (const TFoodItem *food = FoodOf(Item)) {
        LogFood(*food);
        return;
    }
    int meal = -1, portion = -1;
    if (Item && Item == m_ui->foodList->currentItem() && CurrentMealRow(meal, portion) && portion >= 0)
        EditPortion();
}

// When the dialog adds a meal or changes a meal time, the document is marked changed and the
// combos are refilled, whether the dialog is then accepted or not.
void FoodLogWindow::WatchMeals(PortionDialog &Dialog, int Document)
{
    // A meal's time changed or a meal was added in the dialog: the document changed already.
    connect(&Dialog, &PortionDialog::mealsChanged, this, [this, Document] {
        m_model->MarkChanged(Document);
        FillTargets();
    });
}

void FoodLogWindow::LogFood(const TFoodItem &Food)
{
    const int target = m_model->Target();
    // The dialog works on a list portion of the food, inside the target's log, with the default
    // meal preselected.
    PortionDialog dialog(MakeListPortion(Food), *m_model->Document(target).Log, m_model->DefaultMeal(), this);
    WatchMeals(dialog, target);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The food may be a favourite whose entry counting re-sorts: count from a copy.
    const TFoodItem counted(Food);
    Guarded(QStringLiteral("The use of the food could not be counted."),
            [&] { m_model->Logged(target, counted, dialog.logModel()->MealIndex()); });
    // The target is marked changed whether or not counting the use succeeded, and its tab is then
    // shown with the new row.
    m_model->MarkChanged(target);
    FillTabs();
    FillTargets();
    ShowTab(FirstDocumentTab + target);
}

void FoodLogWindow::FastLog(const TFoodItem &Food, int Unit)
{
    // Logs the food directly in the unit chosen from FastLogChoices, with no dialog. The target's
    // tab is then shown.
    m_model->FastLog(Food, Unit);
    FillTabs();
    ShowTab(FirstDocumentTab + m_model->Target());
}

void FoodLogWindow::ContextMenu(const QPoint &Pos)
{
    // The right-clicked row becomes current, and the commands are updated first, so the menu's
    // actions are enabled to match that row.
    QTreeWidgetItem *item = m_ui->foodList->itemAt(Pos);
    if (item)
        m_ui->foodList->setCurrentItem(item);
    UpdateCommands();
    QMenu menu(this);
    if (const TFoodItem *food = FoodOf(item)) {
        menu.addAction(m_ui->actionLogFood);
        const QStringList choices = TFoodLogModel::FastLogChoices(*food);
        if (!choices.isEmpty())
            menu.addSeparator();
        // The unit passed to FastLog is the choice's position in FastLogChoices.
        for (int unit = 0; unit < choices.size(); ++unit)
            menu.addAction(choices[unit], this, [this, food, unit] { FastLog(*food, unit); });
        menu.addSeparator();
        menu.addAction(m_ui->tabBar->currentIndex() == FavouritesTab ? m_ui->actionDeleteFavourite
                                                                      : m_ui->actionAddFavourite);
        menu.addSeparator();
        menu.addActions({m_ui->actionNewFood, m_ui->actionEditFood, m_ui->actionEditFoodCopy, m_ui->actionDeleteFood});
    } else if (CurrentDocument() >= 0) {
        int meal = -1, portion = -1;
        if (CurrentMealRow(meal, portion)) {
            if (portion >= 0)
                menu.addAction(m_ui->actionEditPortion);
            menu.addAction(m_ui->actionCopy);
        }
        menu.addAction(m_ui->actionPaste);
        if (CurrentMealRow(meal, portion)) {
            menu.addAction(m_ui->actionRemove);
            if (portion >= 0) {
                menu.addSeparator();
                menu.addAction(m_ui->actionAddFavourite);
            }
        }
    }
    // A click on an empty spot of a fixed tab builds no items, so no menu appears.
    if (!menu.isEmpty())
        menu.exec(m_ui->foodList->viewport()->mapToGlobal(Pos));
}

void FoodLogWindow::TabContextMenu(const QPoint &Pos)
{
    // Fixed tabs and empty space, where tabAt gives -1, get no menu.
    const int tab = m_ui->tabBar->tabAt(Pos);
    if (tab < FirstDocumentTab)
        return;
    // Shows the tab first so that CurrentDocument and the enabled states of the shared actions
    // refer to this document.
    ShowTab(tab);
    const int document = tab - FirstDocumentTab;
    const bool isLog = m_model->Document(document).IsLog();
    QMenu menu(this);
    QAction *target = menu.addAction(isLog ? QStringLiteral("Logging to this log?")
                                           : QStringLiteral("Logging to this menu?"),
                                     this, [this, document] {
                                         m_model->SetTarget(document);
                                         m_model->SetDefaultMeal(0);
                                         DocumentsChanged();
                                     });
    target->setCheckable(true);
    // The entry is checked and disabled when this document is already the target, so choosing it
    // only moves the target away from another document.
    target->setChecked(m_model->Target() == document);
    target->setEnabled(m_model->Target() != document);
    menu.addSeparator();
    if (isLog)
        menu.addActions({m_ui->actionLogSave, m_ui->actionLogNotes, m_ui->actionLogCopy, m_ui->actionLogPrint});
    else
        menu.addActions({m_ui->actionMenuSave, m_ui->actionMenuOptions, m_ui->actionMenuCopy, m_ui->actionMenuPrint});
    menu.addSeparator();
    if (isLog) {
        menu.addAction(m_ui->actionLogClose);
    } else {
        menu.addAction(m_ui->actionMenuClose);
        menu.addAction(m_ui->actionMenuDelete);
    }
    menu.exec(m_ui->tabBar->mapToGlobal(Pos));
}

void FoodLogWindow::OpenLog()
{
    // The menu action is disabled in that case too; the check also covers other callers.
    if (!m_model->CanOpenMore())
        return;
    OpenLogDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString warning;
    // A thrown error is already reported and resynchronised by Guarded. A returned warning is
    // shown and leaves the screen as it is.
    if (!Guarded(QStringLiteral("The food log could not be opened."),
                 [&] { warning = m_model->OpenLog(dialog.chosenDay()); }))
        return;
    if (!warning.isEmpty()) {
        Prompts().Warning(this, warning);
        return;
    }
    DocumentsChanged();
    ShowTab(FirstDocumentTab + m_model->Target());
}

void FoodLogWindow::OpenMenu()
{
    if (!m_model->CanOpenMore())
        return;
    OpenMenuDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int chosen = dialog.chosenMenu();
    auto &menus = MenuList();
    // The chosen index is checked against MenuList before it is used.
    if (chosen < 0 || size_t(chosen) >= menus.size())
        return;
    const QString warning = m_model->OpenMenu(*menus[size_t(chosen)]);
    if (!warning.isEmpty()) {
        Prompts().Warning(this, warning);
        return;
    }
    DocumentsChanged();
    ShowTab(FirstDocumentTab + m_model->Target());
}

// The options dialog comes first: on Cancel the new menu is dropped with the unique_ptr, and on OK
// ownership moves to the model.
void FoodLogWindow::AddNewMenu(std::unique_ptr<TDaysMeals> Menu)
{
    MenuOptionsDialog dialog(*Menu, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_model->AddDocument(std::move(Menu));
    DocumentsChanged();
    ShowTab(FirstDocumentTab + m_model->Target());
}

void FoodLogWindow::NewMenu()
{
    if (m_model->CanOpenMore())
        AddNewMenu(TFoodLogModel::NewMenu());
}

void FoodLogWindow::CopyDocument()
{
    const int document = CurrentDocument();
    if (document >= 0 && m_model->CanOpenMore())
        AddNewMenu(m_model->CopyOfDocument(document));
}

void FoodLogWindow::SaveCurrent()
{
    SaveDocument(CurrentDocument());
}

// Out-of-range indices, including -1 from a fixed tab, save nothing and return false. The
// resynchronisation runs whether or not the save worked, so tab titles show the saved state.
bool FoodLogWindow::SaveDocument(int document)
{
    if (document < 0 || document >= m_model->DocumentCount())
        return false;
    const bool isLog = m_model->Document(document).IsLog();
    const bool saved = Guarded(
        isLog ? QStringLiteral("The food log could not be saved.") : QStringLiteral("The menu could not be saved."),
        [&] { m_model->Save(document); });
    DocumentsChanged();
    return saved;
}

void FoodLogWindow::EditNotes()
{
    const int document = CurrentDocument();
    if (document < 0)
        return;
    // Logs and menus share this dialog, which edits the document in place, so accepting it marks
    // the document changed.
    MenuOptionsDialog dialog(*m_model->Document(document).Log, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_model->MarkChanged(document);
    DocumentsChanged();
}

void FoodLogWindow::CloseCurrent()
{
    const int document = CurrentDocument();
    // CanClose also decides the -1 case of a fixed tab.
    if (!m_model->CanClose(document))
        return;
    bool closed = false;
    Guarded(QStringLiteral("The food log or menu could not be saved."), [&] {
        // The model asks through AskToSave whether to save. closed stays false when that question
        // is cancelled or the save throws, and only a resynchronisation follows.
        closed = m_model->CloseDocument(document, [this](const QString &question) { return AskToSave(this, question); });
    });
    if (!closed) {
        DocumentsChanged();
        return;
    }
    // After a close, the tabs shift, and the target may have moved to another document, so its tab
    // is shown.
    FillTabs();
    FillTargets();
    ShowTab(FirstDocumentTab + m_model->Target());
}

void FoodLogWindow::DeleteCurrent()
{
    const int document = CurrentDocument();
    // Only menus can be deleted; logs are only closed.
    if (document < 0 || m_model->Document(document).IsLog())
        return;
    if (!Prompts().Confirm(this, m_model->DeleteQuestion(document)))
        return;
    Guarded(QStringLiteral("The menu could not be deleted."), [&] { m_model->DeleteDocument(document); });
    FillTabs();
    FillTargets();
    ShowTab(FirstDocumentTab + m_model->Target());
}

void FoodLogWindow::PrintCurrent()
{
    const int document = CurrentDocument();
    if (document < 0)
        return;
    // The report is built into a local object and shown in the viewer.
    TMyReport report;
    m_model->BuildReport(document, report);
    ReportViewer::Show(report, this);
}

void FoodLogWindow::AddFavourite()
{
    const TFoodItem *food = CurrentFood();
    if (!food || !TFoodLogModel::CanAddToFavourites(*food))
        return;
    // Copied first because the pointer may point into the favourites, which AddFavourite changes.
    const TFoodItem copy(*food);
    if (Guarded(QStringLiteral("The favorite food could not be saved."), [&] { TFoodLogModel::AddFavourite(copy); }))
        ShowTab(FavouritesTab);
}

void FoodLogWindow::DeleteFavourite()
{
    const QTreeWidgetItem *item = m_ui->foodList->currentItem();
    const TFoodItem *food = FoodOf(item);
    if (!food || m_ui->tabBar->currentIndex() != FavouritesTab)
        return;
    if (!Prompts().Confirm(this, TFoodLogModel::DeleteFavouriteQuestion(*food)))
        return;
    // FoodRole holds the favourite's position in the model's favourites, which DeleteFavourite
    // takes.
    const int position = item->data(0, FoodRole).toInt();
    Guarded(QStringLiteral("The favorite food could not be deleted."), [&] { m_model->DeleteFavourite(position); });
    Refresh();
}

void FoodLogWindow::EditPortion()
{
    const int document = CurrentDocument();
    int meal = -1, portion = -1;
    if (!CurrentMealRow(meal, portion) || portion < 0)
        return;
    const TWFoodItem *original = m_model->PortionAt(document, meal, portion);
    if (!original)
        return;
    TDaysMeals &log = *m_model->Document(document).Log;
    // The dialog works on a copy; Cancel just refreshes, because the dialog may still have changed
    // meals.
    PortionDialog dialog(std::make_unique<TWFoodItem>(*original), log, meal, this);
    WatchMeals(dialog, document);
    if (dialog.exec() != QDialog::Accepted) {
        Refresh();
        return;
    }
    // The accepted portion is read as the last entry of the chosen meal, and the model gets both
    // the original and the edited portion.
    const TWFoodItem *edited = log.Meals[size_t(dialog.logModel()->MealIndex())]->WFL.back().get();
    m_model->PortionEdited(document, original, edited);
    DocumentsChanged();
}

void FoodLogWindow::CopyRow()
{
    int meal = -1, portion = -1;
    if (!CurrentMealRow(meal, portion))
        return;
    // Portion -1, from a meal header row, copies the whole meal. The commands are updated so that
    // Paste is enabled.
    m_model->CopyToClipboard(CurrentDocument(), meal, portion);
    UpdateCommands();
}

void FoodLogWindow::Paste()
{
    const int document = CurrentDocument();
    TFoodClipboard &clipboard = FoodClipboard();
    if (document < 0 || clipboard.IsEmpty())
        return;
    // A copied meal is merged into the document with no dialog; a copied portion goes through the
    // portion dialog and is counted on OK.
    if (clipboard.Meal) {
        m_model->MergeMeal(document, *clipboard.Meal);
        DocumentsChanged();
        return;
    }
    const TWFoodItem pasted(*clipboard.Portion);
    PortionDialog dialog(std::make_unique<TWFoodItem>(pasted), *m_model->Document(document).Log,
                         m_model->DefaultMeal(), this);
    WatchMeals(dialog, document);
    if (dialog.exec() == QDialog::Accepted) {
        Guarded(QStringLiteral("The use of the food could not be counted."),
                [&] { m_model->Logged(document, pasted, dialog.logModel()->MealIndex()); });
        m_model->MarkChanged(document);
    }
    // Resynchronises even after Cancel, because WatchMeals may have reported meal changes.
    DocumentsChanged();
}

void FoodLogWindow::RemoveRow()
{
    int meal = -1, portion = -1;
    if (!CurrentMealRow(meal, portion))
        return;
    // For a meal header row Portion is -1 and the meal itself is passed to the model.
    m_model->Remove(CurrentDocument(), meal, portion);
    DocumentsChanged();
}

void FoodLogWindow::DropTab(int From, int To)
{
    // Converts tab indices to document indices. Fixed tabs, dropping a tab on itself and indices
    // beyond the documents are ignored. The meals of From are then merged into To, and To is
    // shown.
    const int from = From - FirstDocumentTab, to = To - FirstDocumentTab;
    if (from < 0 || to < 0 || from == to || from >= m_model->DocumentCount() || to >= m_model->DocumentCount())
        return;
    m_model->MergeDocument(from, to);
    FillTabs();
    FillTargets();
    ShowTab(To);
}

void FoodLogWindow::StartSearchWith(const QString &Letter)
{
    // Replaces the search text with the letter and puts the cursor after it. Typing "b" in the
    // list therefore runs a live search for "b" on the search tab.
    m_ui->searchEdit->setText(Letter);
    m_ui->searchEdit->setFocus();
    m_ui->searchEdit->end(false);
    LiveSearch(Letter);
}

void FoodLogWindow::keyPressEvent(QKeyEvent *event)
{
    // Letters that reach the dialog itself, not through a filtered widget, also start a search.
    if (IsLetter(event)) {
        StartSearchWith(event->text());
        return;
    }
    QDialog::keyPressEvent(event);
}

bool FoodLogWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->tabBar && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        // Dragging a log or menu tab onto another merges its meals into the other.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            const int tab = m_ui->tabBar->tabAt(mouse->position().toPoint());
            if (event->type() == QEvent::MouseButtonPress) {
                // The press records the tab under the mouse; a release over another document tab
                // is a drop. tabAt gives -1 off the tabs, which never counts as a document tab.
                m_pressedTab = tab;
            } else {
                const int from = m_pressedTab;
                m_pressedTab = -1;
                if (from >= FirstDocumentTab && tab >= FirstDocumentTab && from != tab) {
                    DropTab(from, tab);
                    // The release is consumed so the tab bar does not act on it as well; other
                    // buttons and ordinary clicks pass on.
                    return true;
                }
            }
        }
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Enter runs Find and Down moves into a non-empty list. Every other key, letters included,
    // goes to the line edit, whose textEdited signal runs the live search.
    if (watched == m_ui->searchEdit) {
        if (IsEnter(key)) {
            Find();
            return true;
        }
        if (key->key() == Qt::Key_Down && m_ui->foodList->topLevelItemCount() > 0) {
            m_ui->foodList->setFocus();
            return true;
        }
        return false;
    }
    if (watched == m_ui->foodList && IsEnter(key)) {
        ItemActivated(m_ui->foodList->currentItem());
        return true; // never the dialog's OK
    }
    if (watched == m_ui->foodList) {
        // The list would take these keys for itself (its own copy of the row's text).
        const std::pair<QKeySequence::StandardKey, QAction *> keys[] = {{QKeySequence::Copy, m_ui->actionCopy},
                                                                         {QKeySequence::Paste, m_ui->actionPaste},
                                                                         {QKeySequence::Delete, m_ui->actionRemove}};
        for (const auto &[sequence, action] : keys)
            if (key->matches(sequence)) {
                // The key is consumed even when its action is disabled, so the list never runs its
                // own copy or delete.
                if (action->isEnabled())
                    action->trigger();
                return true;
            }
    }
    // A letter typed in the list, the tab bar or a combo starts a search instead of the widget's
    // own keyboard search.
    if (IsLetter(key)) {
        StartSearchWith(key->text());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool FoodLogWindow::CloseScreen(bool Ok)
{
    // Once the screen has closed, a second accept or reject closes again without asking anything.
    if (m_closed)
        return true;
    // A log or menu that cannot be written keeps the screen open with what is left unsaved.
    bool closed = false;
    if (!Guarded(QStringLiteral("The food log or menu could not be saved."), [&] {
            // Ok is passed to the model, which asks through AskToSave about each document it needs
            // to. A thrown error leaves the screen open.
            closed = m_model->Close(Ok, [this](const QString &question) { return AskToSave(this, question); });
        }))
        return false;
    if (!closed) {
        // Cancel on a save question: back to the screen, the unanswered documents as they were.
        FillTabs();
        FillTargets();
        ShowTab(FirstDocumentTab + m_model->Target());
        return false;
    }
    // Only after m_closed is set do accept and reject close the dialog itself.
    m_closed = true;
    return true;
}

void FoodLogWindow::accept()
{
    if (CloseScreen(true))
        QDialog::accept();
}

void FoodLogWindow::reject()
{
    if (CloseScreen(false))
        QDialog::reject();
}

} // namespace korvane::ui
