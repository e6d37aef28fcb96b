#include "FoodLogWindow.h"

#include "ui_FoodLogWindow.h"

#include "PortionDialog.h"
#include "core/nutrition/FrequentFoods.h"
#include "core/nutrition/PortionModel.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

namespace korvane::ui {

namespace {

constexpr int HelpTopic = 50;
enum { KindRole = Qt::UserRole, MealRole, PortionRole, FoodRole };

/** A small icon showing one character: the star of the favourites, the pen of the logging target. */
QIcon MarkIcon(QChar Glyph, const QColor &Colour)
{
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

QString ToneColour(TPanelTone Tone)
{
    switch (Tone) {
    case ptRed: return QStringLiteral("#c0392b");
    case ptBlue: return QStringLiteral("#1f5fa8");
    case ptNormal: break;
    }
    return {};
}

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

QString Coloured(const QString &Text, TPanelTone Tone)
{
    const QString colour = ToneColour(Tone);
    return colour.isEmpty() ? Text.toHtmlEscaped()
                            : QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour, Text.toHtmlEscaped());
}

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
    SetHelpTopic(this, HelpTopic);
    for (QGroupBox *box : {m_ui->balanceBox, m_ui->compositionBox, m_ui->planBox})
        box->setMinimumWidth(320);
    m_ui->foodList->header()->setStretchLastSection(false);
    m_ui->foodList->header()->setSectionsClickable(true);
    m_ui->categoryCombo->addItems(TFoodLogModel::Categories());
    m_ui->tabBar->setExpanding(false);
    m_ui->tabBar->setFocusPolicy(Qt::TabFocus);

    m_filling = true;
    m_ui->tabBar->addTab(MarkIcon(QChar(0x2605), QColor(0xe0, 0xa0, 0x00)), QStringLiteral("Favorite Foods"));
    m_ui->tabBar->addTab(QStringLiteral("Search Results"));
    m_filling = false;
    FillTabs();
    FillTargets();

    for (QWidget *w : {static_cast<QWidget *>(m_ui->foodList), static_cast<QWidget *>(m_ui->tabBar),
                       static_cast<QWidget *>(m_ui->categoryCombo), static_cast<QWidget *>(m_ui->targetCombo),
                       static_cast<QWidget *>(m_ui->mealCombo), static_cast<QWidget *>(m_ui->searchEdit)})
        w->installEventFilter(this);

    connect(m_ui->searchEdit, &QLineEdit::textEdited, this, &FoodLogWindow::LiveSearch);
    connect(m_ui->findButton, &QPushButton::clicked, this, &FoodLogWindow::Find);
    connect(m_ui->categoryCombo, &QComboBox::activated, this, [this] { LiveSearch(m_ui->searchEdit->text()); });
    connect(m_ui->tabBar, &QTabBar::currentChanged, this, [this](int) {
        if (!m_filling)
            Refresh();
    });
    connect(m_ui->targetCombo, &QComboBox::activated, this, [this](int index) {
        m_model->SetTarget(index);
        m_model->SetDefaultMeal(0);
        FillTabs();
        FillTargets();
        ShowPanels();
    });
    connect(m_ui->mealCombo, &QComboBox::activated, this, [this](int index) { m_model->SetDefaultMeal(index); });
    connect(m_ui->foodList, &QTreeWidget::itemDoubleClicked, this, &FoodLogWindow::ItemActivated);
    connect(m_ui->foodList, &QTreeWidget::customContextMenuRequested, this, &FoodLogWindow::ContextMenu);
    connect(m_ui->foodList, &QTreeWidget::currentItemChanged, this, &FoodLogWindow::UpdateCommands);
    connect(m_ui->logButton, &QPushButton::clicked, this, [this] { ItemActivated(m_ui->foodList->currentItem()); });
    connect(m_ui->saveButton, &QPushButton::clicked, this, &FoodLogWindow::SaveCurrent);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &FoodLogWindow::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &FoodLogWindow::reject);
    connect(m_ui->buttonBox, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    for (QAbstractButton *button : m_ui->buttonBox->buttons())
        if (auto *push = qobject_cast<QPushButton *>(button))
            push->setAutoDefault(false);

    ShowTab(FirstDocumentTab + m_model->Target());
    m_ui->searchEdit->setFocus();
}

FoodLogWindow::~FoodLogWindow() = default;

void FoodLogWindow::FillTabs()
{
    m_filling = true;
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
}

void FoodLogWindow::FillTargets()
{
    m_ui->targetCombo->clear();
    for (int i = 0; i < m_model->DocumentCount(); ++i)
        m_ui->targetCombo->addItem(m_model->TargetName(i));
    m_ui->targetCombo->setCurrentIndex(m_model->Target());
    m_ui->mealCombo->clear();
    m_ui->mealCombo->addItems(m_model->TargetMealNames());
    m_ui->mealCombo->setCurrentIndex(m_model->DefaultMeal());
}

void FoodLogWindow::ShowTab(int Tab)
{
    if (m_ui->tabBar->currentIndex() == Tab)
        Refresh();
    else
        m_ui->tabBar->setCurrentIndex(Tab); // refreshes
}

void FoodLogWindow::FillList()
{
    const int tab = m_ui->tabBar->currentIndex();
    const bool document = tab >= FirstDocumentTab;
    std::vector<TFoodRow> rows = tab == FavouritesTab ? m_model->FavouriteRows()
                                 : tab == SearchTab   ? m_model->SearchRows()
                                                      : m_model->DocumentRows(tab - FirstDocumentTab);
    QTreeWidget *list = m_ui->foodList;
    list->setUpdatesEnabled(false);
    list->clear();
    QStringList headers = document ? TFoodLogModel::LogHeaders() : TFoodLogModel::FoodHeaders();
    list->setColumnCount(int(headers.size()));
    list->setHeaderLabels(headers);
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(rows.size()));
    for (const TFoodRow &row : rows) {
        auto *item = new QTreeWidgetItem(row.Cells);
        item->setData(0, KindRole, int(row.Kind));
        item->setData(0, MealRole, row.Meal);
        item->setData(0, PortionRole, row.Portion);
        item->setData(0, FoodRole, row.Food);
        for (int c = 1; c < headers.size(); ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        if (row.Kind == frMeal || (row.Kind == frTotal && row.Cells.first() == QStringLiteral("Total"))) {
            QFont bold = list->font();
            bold.setBold(true);
            for (int c = 0; c < headers.size(); ++c)
                item->setFont(c, bold);
        }
        items << item;
    }
    list->addTopLevelItems(items);
    QHeaderView *header = list->header();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < headers.size(); ++c)
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    if (!items.isEmpty())
        list->setCurrentItem(items.front());
    list->setUpdatesEnabled(true);
}

void FoodLogWindow::ShowPanels()
{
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
    FillList();
    ShowPanels();
    UpdateCommands();
}

void FoodLogWindow::UpdateCommands()
{
    const int tab = m_ui->tabBar->currentIndex();
    m_ui->saveButton->setEnabled(tab >= FirstDocumentTab);
    m_ui->logButton->setEnabled(FoodOf(m_ui->foodList->currentItem()) != nullptr);
}

void FoodLogWindow::LiveSearch(const QString &Text)
{
    // Follows every keystroke; the messages wait for "Find".
    m_model->Search(Text, m_ui->categoryCombo->currentIndex(), false);
    ShowTab(SearchTab);
}

void FoodLogWindow::Find()
{
    const TSearchMessage message = m_model->Search(m_ui->searchEdit->text(), m_ui->categoryCombo->currentIndex(), true);
    ShowTab(SearchTab);
    if (message != smNone)
        Prompts().Warning(this, SearchMessageText(message));
}

const TFoodItem *FoodLogWindow::FoodOf(const QTreeWidgetItem *Item) const
{
    if (!Item || Item->data(0, KindRole).toInt() != frFood)
        return nullptr;
    const int food = Item->data(0, FoodRole).toInt();
    const int tab = m_ui->tabBar->currentIndex();
    if (tab == SearchTab && food >= 0 && size_t(food) < m_model->SearchResults().size())
        return &m_model->SearchResults()[size_t(food)];
    if (tab == FavouritesTab) {
        const std::vector<TFrequentFood *> favourites = m_model->Favourites();
        if (food >= 0 && size_t(food) < favourites.size())
            return favourites[size_t(food)];
    }
    return nullptr;
}

void FoodLogWindow::ItemActivated(QTreeWidgetItem *Item)
{
    if (const TFoodItem *food = FoodOf(Item))
        LogFood(*food);
}

void FoodLogWindow::LogFood(const TFoodItem &Food)
{
    const int target = m_model->Target();
    PortionDialog dialog(MakeListPortion(Food), *m_model->Document(target).Log, m_model->DefaultMeal(), this);
    connect(&dialog, &PortionDialog::mealsChanged, this, [this] {
        m_model->MarkChanged(m_model->Target());
        FillTargets();
    });
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_model->Logged(target, Food, dialog.logModel()->MealIndex());
    FillTargets();
    ShowTab(FirstDocumentTab + target);
}

void FoodLogWindow::ContextMenu(const QPoint &Pos)
{
    const TFoodItem *food = FoodOf(m_ui->foodList->itemAt(Pos));
    if (!food)
        return;
    QMenu menu(this);
    menu.addAction(QStringLiteral("Log this food"), this, [this, food] { LogFood(*food); });
    const QStringList choices = TFoodLogModel::FastLogChoices(*food);
    if (!choices.isEmpty())
        menu.addSeparator();
    for (int unit = 0; unit < choices.size(); ++unit)
        menu.addAction(choices[unit], this, [this, food, unit] {
            m_model->FastLog(*food, unit);
            ShowTab(FirstDocumentTab + m_model->Target());
        });
    menu.exec(m_ui->foodList->viewport()->mapToGlobal(Pos));
}

void FoodLogWindow::SaveCurrent()
{
    const int tab = m_ui->tabBar->currentIndex();
    if (tab < FirstDocumentTab)
        return;
    m_model->Save(tab - FirstDocumentTab);
    Refresh();
}

void FoodLogWindow::StartSearchWith(const QString &Letter)
{
    m_ui->searchEdit->setText(Letter);
    m_ui->searchEdit->setFocus();
    m_ui->searchEdit->end(false);
    LiveSearch(Letter);
}

void FoodLogWindow::keyPressEvent(QKeyEvent *event)
{
    if (IsLetter(event)) {
        StartSearchWith(event->text());
        return;
    }
    QDialog::keyPressEvent(event);
}

bool FoodLogWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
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
    if (IsLetter(key)) {
        StartSearchWith(key->text());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FoodLogWindow::CloseScreen(bool Ok)
{
    if (!m_closed) {
        m_model->Close(Ok, [this](const QString &question) { return Prompts().Confirm(this, question); });
        m_closed = true;
    }
}

void FoodLogWindow::accept()
{
    CloseScreen(true);
    QDialog::accept();
}

void FoodLogWindow::reject()
{
    CloseScreen(false);
    QDialog::reject();
}

} // namespace korvane::ui
