/*
 * Browses the recipe book and edits one recipe at a time through a TRecipeBookModel. The model's
 * Working() state decides the mode. While browsing, the recipe list, the search and
 * New/Edit/Copy/Delete are shown. StartWork switches to working on a recipe, with its ingredients,
 * a food search for adding them and a rich-text directions editor, until SaveWork or CancelWork
 * returns to browsing. Lists are filled from model rows through FillList, so a list row is a model
 * row. The event filter turns Enter in each field and list into that field's command and handles
 * Ctrl+click on links in the directions.
 */
#include "RecipeBookWindow.h"

#include "ui_RecipeBookWindow.h"

#include "EnergyPie.h"
#include "PortionDialog.h"
#include "core/app/ErrorText.h"
#include "core/storage/VarConsts.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/FieldEvents.h"
#include "ui/controls/Printing.h"
#include "ui/controls/Prompter.h"

#include <QChartView>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFormat>
#include <QTextList>
#include <QToolTip>
#include <QUrl>

#include <algorithm>

namespace korvane::ui {

namespace {

constexpr int HelpTopic = 35;
// The modes StartWork takes; any value other than EditWork and CopyWork starts a new recipe.
enum { NewWork, EditWork, CopyWork };

/** Fills a list with rows of texts, the numbers right-aligned, the first column stretching. */
void FillList(QTreeWidget *List, const QStringList &Headers, const std::vector<QStringList> &Rows, int TextColumns,
              int Keep, const TListSort &Sort)
{
    // Updates are held off while the list is rebuilt, so it is drawn once rather than once per
    // item.
    List->setUpdatesEnabled(false);
    List->clear();
    List->setColumnCount(int(Headers.size()));
    List->setHeaderLabels(Headers);
    QList<QTreeWidgetItem *> items;
    for (const QStringList &row : Rows) {
        auto *item = new QTreeWidgetItem(row);
        // Columns from TextColumns on hold numbers and are right-aligned, header included; with
        // TextColumns 2, columns 0 and 1 stay left-aligned.
        for (int c = TextColumns; c < Headers.size(); ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    for (int c = TextColumns; c < Headers.size(); ++c)
        List->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    List->addTopLevelItems(items);
    QHeaderView *header = List->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < Headers.size(); ++c)
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    // A negative sort column hides the indicator.
    header->setSortIndicatorShown(Sort.Column >= 0);
    if (Sort.Column >= 0)
        header->setSortIndicator(Sort.Column, Sort.Descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (!items.isEmpty())
        List->setCurrentItem(items.at(std::clamp(Keep, 0, int(items.size()) - 1)));
    List->setUpdatesEnabled(true);
}

/** Web addresses in the directions, made links as they are typed. */
const QRegularExpression &LinkPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"((?:https?://|ftp://|mailto:|www\.)[^\s<>"]+[^\s<>".,;:!?)\]])"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

RecipeBookWindow::RecipeBookWindow(QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::RecipeBookWindow>()),
      m_model(std::make_unique<TRecipeBookModel>())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    // The combo lists the categories in the model's order; its index is what FindIngredients
    // receives.
    m_ui->categoryCombo->addItems(TRecipeBookModel::Categories());
    // Each style button shows its own style on its caption.
    const auto styled = [](QToolButton *button, void (QFont::*set)(bool)) {
        QFont font = button->font();
        (font.*set)(true);
        button->setFont(font);
    };
    styled(m_ui->boldButton, &QFont::setBold);
    styled(m_ui->italicButton, &QFont::setItalic);
    styled(m_ui->underlineButton, &QFont::setUnderline);
    m_pie = MakeEnergyPie(m_ui->pieHolder, Qt::AlignBottom);
    m_ui->pieLayout->addWidget(m_pie);
    for (QTreeWidget *list : {m_ui->recipeList, m_ui->ingredientList, m_ui->foodList}) {
        list->header()->setSectionsClickable(true);
        // The filter gives Enter, and Delete in the ingredients, its meaning in each list.
        list->installEventFilter(this);
    }
    for (QWidget *field : {m_ui->searchEdit, m_ui->nameEdit, m_ui->servingsEdit})
        field->installEventFilter(this);
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
    // A focused push button does not take over as the default, so OK stays the default button.
    for (QAbstractButton *button : m_ui->buttonBox->buttons())
        if (auto *push = qobject_cast<QPushButton *>(button))
            push->setAutoDefault(false);

    connect(m_ui->findButton, &QPushButton::clicked, this, &RecipeBookWindow::Find);
    connect(m_ui->showAllButton, &QPushButton::clicked, this, &RecipeBookWindow::ShowAll);
    connect(m_ui->newButton, &QPushButton::clicked, this, [this] { StartWork(NewWork); });
    connect(m_ui->editButton, &QPushButton::clicked, this, [this] { StartWork(EditWork); });
    connect(m_ui->copyButton, &QPushButton::clicked, this, [this] { StartWork(CopyWork); });
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &RecipeBookWindow::DeleteRecipe);
    connect(m_ui->saveButton, &QPushButton::clicked, this, &RecipeBookWindow::SaveWork);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &RecipeBookWindow::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, [this] {
        // While working, Cancel abandons the recipe and returns to browsing instead of closing the
        // window.
        if (m_model->Working())
            CancelWork();
        else
            reject();
    });
    connect(m_ui->buttonBox, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });

    connect(m_ui->recipeList->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Sorting happens in the model; the list is then refilled in the new order.
        m_model->SortRecipes(column);
        FillRecipes();
    });
    connect(m_ui->ingredientList->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_model->SortIngredients(column);
        FillIngredients();
    });
    connect(m_ui->foodList->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_model->SortFoods(column);
        FillFoods();
    });
    connect(m_ui->recipeList, &QTreeWidget::itemDoubleClicked, this, [this] { StartWork(EditWork); });
    connect(m_ui->ingredientList, &QTreeWidget::itemDoubleClicked, this, &RecipeBookWindow::EditIngredient);
    connect(m_ui->foodList, &QTreeWidget::itemDoubleClicked, this, &RecipeBookWindow::AddIngredient);
    for (QTreeWidget *list : {m_ui->recipeList, m_ui->ingredientList, m_ui->foodList})
        connect(list, &QTreeWidget::currentItemChanged, this, &RecipeBookWindow::UpdateCommands);
    connect(m_ui->editIngredientButton, &QPushButton::clicked, this, &RecipeBookWindow::EditIngredient);
    connect(m_ui->deleteIngredientButton, &QPushButton::clicked, this, &RecipeBookWindow::DeleteIngredient);
    connect(m_ui->addIngredientButton, &QPushButton::clicked, this, &RecipeBookWindow::AddIngredient);

    connect(m_ui->nameEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_model->Working())
            m_model->NameEdited(text);
    });
    connect(m_ui->nameEdit, &QLineEdit::editingFinished, this, &RecipeBookWindow::NameLeft);
    connect(m_ui->servingsEdit, &QLineEdit::editingFinished, this, &RecipeBookWindow::ServingsLeft);

    // The directions editor and its commands.
    QTextEdit *editor = m_ui->directionsEdit;
    connect(m_ui->cutButton, &QToolButton::clicked, editor, &QTextEdit::cut);
    connect(m_ui->copyTextButton, &QToolButton::clicked, editor, &QTextEdit::copy);
    connect(m_ui->pasteButton, &QToolButton::clicked, editor, &QTextEdit::paste);
    connect(m_ui->undoButton, &QToolButton::clicked, editor, &QTextEdit::undo);
    connect(m_ui->deleteTextButton, &QToolButton::clicked, this,
            [editor] { editor->textCursor().removeSelectedText(); });
    connect(m_ui->boldButton, &QToolButton::clicked, this, [editor](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        editor->mergeCurrentCharFormat(format);
    });
    connect(m_ui->italicButton, &QToolButton::clicked, this, [editor](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        editor->mergeCurrentCharFormat(format);
    });
    connect(m_ui->underlineButton, &QToolButton::clicked, this, [editor](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        editor->mergeCurrentCharFormat(format);
    });
    connect(m_ui->bulletsButton, &QToolButton::clicked, this, [editor](bool on) {
        // Turning bullets off takes the block out of its list and clears the indent the list left
        // on it.
        QTextCursor cursor = editor->textCursor();
        if (on) {
            cursor.createList(QTextListFormat::ListDisc);
        } else if (QTextList *list = cursor.currentList()) {
            list->remove(cursor.block());
            QTextBlockFormat block = cursor.blockFormat();
            block.setIndent(0);
            cursor.setBlockFormat(block);
        }
    });
    // AlignAbsolute keeps left and right from swapping in a right-to-left layout. FormatChanged
    // runs straight away so the alignment buttons show the new state.
    connect(m_ui->leftButton, &QToolButton::clicked, this,
            [this] { m_ui->directionsEdit->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); FormatChanged(); });
    connect(m_ui->centerButton, &QToolButton::clicked, this,
            [this] { m_ui->directionsEdit->setAlignment(Qt::AlignHCenter); FormatChanged(); });
    connect(m_ui->rightButton, &QToolButton::clicked, this,
            [this] { m_ui->directionsEdit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute); FormatChanged(); });
    connect(editor, &QTextEdit::currentCharFormatChanged, this, &RecipeBookWindow::FormatChanged);
    connect(editor, &QTextEdit::cursorPositionChanged, this, &RecipeBookWindow::FormatChanged);
    // Every text change, typed or pasted, runs the link scan.
    connect(editor, &QTextEdit::textChanged, this, &RecipeBookWindow::DetectLinks);
    editor->installEventFilter(this);
    // The viewport filter receives the mouse clicks and tooltips over the text; the editor filter
    // receives its keys.
    editor->viewport()->installEventFilter(this);
    connect(editor, &QTextEdit::undoAvailable, m_ui->undoButton, &QToolButton::setEnabled);
    connect(editor, &QTextEdit::copyAvailable, m_ui->cutButton, &QToolButton::setEnabled);
    connect(editor, &QTextEdit::copyAvailable, m_ui->copyTextButton, &QToolButton::setEnabled);
    connect(editor, &QTextEdit::copyAvailable, m_ui->deleteTextButton, &QToolButton::setEnabled);
    // copyAvailable and undoAvailable fire only on a change, so the buttons start disabled to
    // match an empty editor.
    for (QWidget *w : {static_cast<QWidget *>(m_ui->cutButton), static_cast<QWidget *>(m_ui->copyTextButton),
                       static_cast<QWidget *>(m_ui->deleteTextButton), static_cast<QWidget *>(m_ui->undoButton)})
        w->setEnabled(false);
    connect(m_ui->pasteIngredientsButton, &QPushButton::clicked, this, &RecipeBookWindow::PasteIngredients);
    connect(m_ui->printButton, &QPushButton::clicked, this, &RecipeBookWindow::PrintDirections);

    ShowMode();
    FillRecipes();
    m_ui->searchEdit->setFocus();
}

RecipeBookWindow::~RecipeBookWindow() = default;

// ---------------------------------------------------------------------------
// Showing

void RecipeBookWindow::ShowMode()
{
    // Browsing shows the recipes tab and its commands. Working hides them and shows the
    // ingredients, directions and search tabs, the category choice and Save, and turns Close into
    // Cancel.
    const bool working = m_model->Working();
    m_ui->recipeBox->setVisible(working);
    m_ui->categoryLabel->setVisible(working);
    m_ui->categoryCombo->setVisible(working);
    m_ui->showAllButton->setVisible(!working);
    for (QWidget *w : {m_ui->newButton, m_ui->editButton, m_ui->copyButton, m_ui->deleteButton})
        w->setVisible(!working);
    m_ui->saveButton->setVisible(working);
    m_ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(working ? QStringLiteral("Cancel")
                                                                       : QStringLiteral("Close"));
    QTabWidget *tabs = m_ui->tabs;
    tabs->setTabVisible(tabs->indexOf(m_ui->recipesPage), !working);
    for (QWidget *page : {m_ui->ingredientsPage, m_ui->directionsPage, m_ui->searchPage})
        tabs->setTabVisible(tabs->indexOf(page), working);
    m_ui->searchEdit->setPlaceholderText(working ? QStringLiteral("Type a food name")
                                                 : QStringLiteral("Type a recipe name"));
    if (working)
        ShowRecipe();
    UpdateCommands();
}

void RecipeBookWindow::FillRecipes()
{
    // Recipes have two text columns, and the list starts on its first row after each fill.
    FillList(m_ui->recipeList, TRecipeBookModel::RecipeHeaders(), m_model->RecipeRows(), 2, 0, m_model->RecipeSort());
    UpdateCommands();
}

void RecipeBookWindow::FillIngredients()
{
    // The ingredient selection keeps its row across the refill. The recipe's energy is shown again
    // because it follows from the ingredients.
    const int keep = SelectedRow(m_ui->ingredientList);
    FillList(m_ui->ingredientList, TRecipeBookModel::IngredientHeaders(), m_model->IngredientRows(), 2, keep,
             m_model->IngredientSort());
    ShowRecipe();
}

void RecipeBookWindow::FillFoods()
{
    // Foods have one text column, so the numbers start at column 1.
    FillList(m_ui->foodList, TRecipeBookModel::FoodHeaders(), m_model->FoodRows(), 1, 0, m_model->FoodSort());
    UpdateCommands();
}

void RecipeBookWindow::ShowRecipe()
{
    // The energy and the pie belong to the recipe being worked on, so nothing is shown while
    // browsing.
    if (!m_model->Working())
        return;
    m_ui->energyValue->setText(m_model->EnergyText());
    const std::vector<TEnergyPart> parts = m_model->EnergyParts();
    // An empty part list hides the pie.
    m_pie->setVisible(!parts.empty());
    ShowEnergyPie(m_pie, parts);
    UpdateCommands();
}

void RecipeBookWindow::UpdateCommands()
{
    const bool working = m_model->Working();
    // Recipe commands act on the browse list, so they are off while working even when a row is
    // still current.
    const bool recipe = !working && SelectedRow(m_ui->recipeList) >= 0;
    for (QWidget *w : {m_ui->editButton, m_ui->copyButton, m_ui->deleteButton})
        w->setEnabled(recipe);
    const bool canSave = m_model->CanSave();
    m_ui->saveButton->setEnabled(canSave);
    // While working, OK means save, so it follows CanSave; while browsing it closes the window and
    // stays enabled.
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!working || canSave);
    const bool ingredient = working && SelectedRow(m_ui->ingredientList) >= 0;
    m_ui->editIngredientButton->setEnabled(ingredient);
    m_ui->deleteIngredientButton->setEnabled(ingredient);
    m_ui->addIngredientButton->setEnabled(working && SelectedRow(m_ui->foodList) >= 0);
    m_ui->pasteIngredientsButton->setEnabled(m_model->IngredientCount() > 0);
}

int RecipeBookWindow::SelectedRow(const QTreeWidget *List) const
{
    QTreeWidgetItem *item = List->currentItem();
    // No current item gives -1, which every command below treats as nothing selected.
    return item ? List->indexOfTopLevelItem(item) : -1;
}

// ---------------------------------------------------------------------------
// Browsing

void RecipeBookWindow::Find()
{
    // The search box serves both modes: while working it finds foods in the chosen category,
    // otherwise recipes. The list is refilled before any warning from the model is shown.
    if (m_model->Working()) {
        const TSearchMessage message =
            m_model->FindIngredients(m_ui->searchEdit->text(), m_ui->categoryCombo->currentIndex());
        FillFoods();
        m_ui->tabs->setCurrentWidget(m_ui->searchPage);
        if (message != smNone)
            Prompts().Warning(this, SearchMessageText(message));
        return;
    }
    const TSearchMessage message = m_model->FindRecipes(m_ui->searchEdit->text());
    FillRecipes();
    if (message != smNone)
        Prompts().Warning(this, SearchMessageText(message));
}

void RecipeBookWindow::ShowAll()
{
    // The search text is cleared so the field matches the full list.
    m_ui->searchEdit->clear();
    m_model->ListAll();
    FillRecipes();
}

void RecipeBookWindow::StartWork(int Mode)
{
    if (m_model->Working())
        return;
    const int row = SelectedRow(m_ui->recipeList);
    // Edit and Copy need a selected recipe; New does not.
    if (Mode != NewWork && row < 0)
        return;
    switch (Mode) {
    case EditWork: m_model->StartEdit(row); break;
    case CopyWork: m_model->StartEditCopy(row); break;
    default: m_model->StartNew(); break;
    }
    const TFoodItem &recipe = m_model->Recipe();
    // The name, servings and directions are loaded from the model's recipe before the mode
    // changes.
    m_ui->nameEdit->setText(recipe.Name);
    m_ui->servingsEdit->setText(recipe.Recepta->ServingsStr);
    const QString &directions = recipe.Recepta->Description;
    // m_linking holds off DetectLinks while the stored directions are loaded, so loading alone
    // does not mark links.
    m_linking = true;
    // Qt::mightBeRichText guesses from the text: stored HTML is loaded as rich text, anything else
    // as plain text.
    if (Qt::mightBeRichText(directions))
        m_ui->directionsEdit->setHtml(directions);
    else
        m_ui->directionsEdit->setPlainText(directions);
    m_linking = false;
    // Cleared so that undo cannot go back past the loaded directions.
    m_ui->directionsEdit->document()->clearUndoRedoStacks();
    m_ui->searchEdit->clear();
    // The lists are filled before ShowMode, whose UpdateCommands reads their selections.
    FillFoods();
    FillIngredients();
    ShowMode();
    // A new recipe opens on the food search; an edit or a copy opens on its ingredients.
    m_ui->tabs->setCurrentWidget(Mode == NewWork ? m_ui->searchPage : m_ui->ingredientsPage);
    m_ui->nameEdit->setFocus();
    m_ui->nameEdit->selectAll();
}

void RecipeBookWindow::CancelWork()
{
    // The model drops the unsaved recipe, and the work lists are emptied because they belong to
    // it.
    m_model->Cancel();
    m_ui->searchEdit->clear();
    ShowMode();
    m_ui->foodList->clear();
    m_ui->ingredientList->clear();
    m_ui->recipeList->setFocus();
}

bool RecipeBookWindow::SaveWork()
{
    if (!m_model->CanSave())
        return false;
    // The checks run in order, name then servings. The first failure warns, focuses its field and
    // leaves the recipe open.
    if (const std::optional<QString> warning = TRecipeBookModel::CheckName(m_ui->nameEdit->text())) {
        Prompts().Warning(this, *warning);
        m_ui->nameEdit->setFocus();
        return false;
    }
    if (!m_model->SetServings(m_ui->servingsEdit->text())) {
        Prompts().Warning(this, InvalidServingSizeText());
        m_ui->servingsEdit->setFocus();
        return false;
    }
    // The model gets the trimmed name just before saving; the directions go in as HTML.
    m_model->NameEdited(m_ui->nameEdit->text().trimmed());
    try {
        m_model->Save(m_ui->directionsEdit->toHtml());
    } catch (const EKorvaneError &error) {
        // After a failed save the recipe list is refilled and the recipe stays open for another
        // try.
        FillRecipes();
        Prompts().Warning(this, FailureText(QStringLiteral("The recipe could not be saved."), error));
        return false;
    }
    m_ui->searchEdit->clear();
    ShowMode();
    FillRecipes();
    m_ui->foodList->clear();
    m_ui->ingredientList->clear();
    m_ui->recipeList->setFocus();
    return true;
}

void RecipeBookWindow::DeleteRecipe()
{
    const int row = SelectedRow(m_ui->recipeList);
    if (m_model->Working() || row < 0)
        return;
    if (!Prompts().Confirm(this, m_model->DeleteQuestion(row)))
        return;
    try {
        m_model->DeleteRecipe(row);
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("The recipe could not be deleted."), error));
    }
    // The list is refilled whether or not the deletion succeeded.
    FillRecipes();
}

// ---------------------------------------------------------------------------
// Working on a recipe

void RecipeBookWindow::AddIngredient()
{
    const int row = SelectedRow(m_ui->foodList);
    if (!m_model->Working() || row < 0)
        return;
    // Food rows follow the model's search results, so the row indexes IngredientResults directly.
    const TSFoodItem &food = m_model->IngredientResults().at(size_t(row));
    if (const std::optional<QString> refusal = m_model->CheckNewIngredient(food)) {
        Prompts().Warning(this, *refusal);
        return;
    }
    // The portion dialog works on a new ingredient and hands the portion back only when accepted;
    // Cancel adds nothing.
    PortionDialog dialog(TRecipeBookModel::NewIngredient(food), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_model->AddIngredient(dialog.model().TakePortion());
    FillIngredients();
    // After the refill, the last row is selected.
    m_ui->ingredientList->setCurrentItem(
        m_ui->ingredientList->topLevelItem(m_ui->ingredientList->topLevelItemCount() - 1));
    UpdateCommands();
}

void RecipeBookWindow::EditIngredient()
{
    const int row = SelectedRow(m_ui->ingredientList);
    if (!m_model->Working() || row < 0)
        return;
    // The dialog edits a separate portion; the recipe's ingredient is replaced only on OK.
    PortionDialog dialog(m_model->CopyOfIngredient(row), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_model->ReplaceIngredient(row, dialog.model().TakePortion());
    FillIngredients();
}

void RecipeBookWindow::DeleteIngredient()
{
    const int row = SelectedRow(m_ui->ingredientList);
    if (!m_model->Working() || row < 0)
        return;
    // Nothing is confirmed. The refill keeps the same row selected, or the last row when the
    // bottom one was removed.
    m_model->RemoveIngredient(row);
    FillIngredients();
}

void RecipeBookWindow::NameLeft()
{
    // m_closing suppresses the check when the field loses the focus while the window closes.
    if (!m_model->Working() || m_closing)
        return;
    if (const std::optional<QString> warning = TRecipeBookModel::CheckName(m_ui->nameEdit->text())) {
        Prompts().Warning(this, *warning);
        m_ui->nameEdit->setFocus();
    }
}

void RecipeBookWindow::ServingsLeft()
{
    if (!m_model->Working() || m_closing)
        return;
    if (!m_model->SetServings(m_ui->servingsEdit->text())) {
        Prompts().Warning(this, InvalidServingSizeText());
        m_ui->servingsEdit->setFocus();
        m_ui->servingsEdit->selectAll();
        return;
    }
    // Once the servings are accepted, the field is rewritten with the model's servings text.
    m_ui->servingsEdit->setText(m_model->Recipe().Recepta->ServingsStr);
}

void RecipeBookWindow::PasteIngredients()
{
    // An empty ingredient text leaves the directions untouched.
    const QString lines = m_model->IngredientLines();
    if (lines.isEmpty())
        return;
    QTextCursor cursor(m_ui->directionsEdit->document());
    cursor.movePosition(QTextCursor::End);
    // The ingredient lines go on a new paragraph after any existing text; an empty editor gets
    // them at the start.
    if (!m_ui->directionsEdit->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(lines);
    m_ui->directionsEdit->setTextCursor(cursor);
}

void RecipeBookWindow::PrintDirections()
{
    // Printing uses a separate document: a bold 16-point title, an empty line with default formats
    // so the title style does not carry on, then a copy of the directions.
    QTextDocument page;
    QTextCursor cursor(&page);
    QTextCharFormat title;
    title.setFontWeight(QFont::Bold);
    title.setFontPointSize(16);
    cursor.insertText(QStringLiteral("Recipe Instructions"), title);
    cursor.insertBlock();
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertFragment(QTextDocumentFragment(m_ui->directionsEdit->document()));
    bool failed = false;
    PrintPages(this, [&page, &failed](QPrinter *printer) {
        page.print(printer);
        // The printer's state after printing decides whether the warning below is shown.
        failed = printer->printerState() == QPrinter::Error;
    });
    if (failed)
        Prompts().Warning(this, QStringLiteral("There was an error trying to print the recipe instructions!"));
}

void RecipeBookWindow::FormatChanged()
{
    const QTextEdit *editor = m_ui->directionsEdit;
    const QTextCharFormat format = editor->currentCharFormat();
    m_ui->boldButton->setChecked(format.fontWeight() >= QFont::Bold);
    m_ui->italicButton->setChecked(format.fontItalic());
    // DetectLinks underlines links, so underline inside a link does not check the button.
    m_ui->underlineButton->setChecked(format.fontUnderline() && !format.isAnchor());
    m_ui->bulletsButton->setChecked(editor->textCursor().currentList() != nullptr);
    const Qt::Alignment align = editor->alignment();
    // Left is shown for any alignment that is neither centred nor right, including the default.
    m_ui->leftButton->setChecked(!(align & (Qt::AlignHCenter | Qt::AlignRight)));
    m_ui->centerButton->setChecked(bool(align & Qt::AlignHCenter));
    m_ui->rightButton->setChecked(bool(align & Qt::AlignRight));
}

void RecipeBookWindow::DetectLinks()
{
    // Merging a link format changes the document and emits textChanged again; m_linking makes that
    // nested call return at once.
    if (m_linking)
        return;
    m_linking = true;
    QTextDocument *document = m_ui->directionsEdit->document();
    // Each paragraph is scanned on every change, and each match gets an anchor, an underline and
    // the palette's link colour.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QRegularExpressionMatchIterator matches = LinkPattern().globalMatch(block.text());
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            QTextCursor cursor(document);
            cursor.setPosition(block.position() + int(match.capturedStart()));
            cursor.setPosition(block.position() + int(match.capturedEnd()), QTextCursor::KeepAnchor);
            QString href = match.captured();
            if (href.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
                href.prepend(QStringLiteral("http://"));
            // Text already linked to the same address is left alone, so unchanged links are not
            // rewritten.
            if (cursor.charFormat().anchorHref() == href)
                continue;
            QTextCharFormat link;
            link.setAnchor(true);
            link.setAnchorHref(href);
            link.setFontUnderline(true);
            link.setForeground(palette().link());
            cursor.mergeCharFormat(link);
        }
    }
    m_linking = false;
}

bool RecipeBookWindow::OpenLink(const QString &Href)
{
    if (Href.isEmpty())
        return false;
    // A stored page may hold other links (a file, a program's scheme), which
    // are not followed.
    const QUrl url(Href);
    // Only web and mail addresses are opened; anything else returns false, and the click or key
    // then goes on as usual.
    if (!IsWebOrMailAddress(url))
        return false;
    if (!Prompts().OpenExternal(this, url))
        Prompts().Warning(this, QStringLiteral("The web address %1 could not be opened.").arg(Href));
    // True tells the caller the event is handled, even when opening failed and a warning was
    // shown.
    return true;
}

// ---------------------------------------------------------------------------
// Keys and closing

bool RecipeBookWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->directionsEdit->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Ctrl+left click on a link opens it; a plain click still moves the cursor.
        if (mouse->button() == Qt::LeftButton && mouse->modifiers().testFlag(Qt::ControlModifier)
            && OpenLink(m_ui->directionsEdit->anchorAt(mouse->position().toPoint())))
            return true;
    }
    if (watched == m_ui->directionsEdit->viewport() && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString href = m_ui->directionsEdit->anchorAt(help->pos());
        if (href.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), QStringLiteral("%1\nCtrl+click to open").arg(href),
                               m_ui->directionsEdit->viewport());
        // Tooltips over the text are always consumed: over a link the tooltip shows its address,
        // and elsewhere the tip is hidden.
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Enter in the search box runs Find instead of OK.
    if (watched == m_ui->searchEdit && IsEnterPress(event)) {
        Find();
        return true;
    }
    // Enter in the name or servings field acts as leaving it, never as OK.
    if (watched == m_ui->nameEdit && IsEnterPress(event)) {
        NameLeft();
        return true;
    }
    if (watched == m_ui->servingsEdit && IsEnterPress(event)) {
        ServingsLeft();
        return true;
    }
    // Ctrl+Enter opens the link at the text cursor; without a link, the key falls through to the
    // editor.
    if (watched == m_ui->directionsEdit && IsEnterPress(event) && key->modifiers().testFlag(Qt::ControlModifier)
        && OpenLink(m_ui->directionsEdit->textCursor().charFormat().anchorHref()))
        return true;
    if (watched == m_ui->recipeList && IsEnterPress(event)) {
        StartWork(EditWork);
        return true;
    }
    if (watched == m_ui->foodList && IsEnterPress(event)) {
        AddIngredient();
        return true;
    }
    if (watched == m_ui->ingredientList) {
        if (IsEnterPress(event)) {
            EditIngredient();
            return true;
        }
        // Delete removes the selected ingredient from the recipe without asking.
        if (key->key() == Qt::Key_Delete) {
            DeleteIngredient();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RecipeBookWindow::accept()
{
    // While working, OK saves and the window stays open, back in browsing; it closes only from
    // browsing.
    if (m_model->Working()) {
        SaveWork();
        return;
    }
    // m_closing is set before closing so that editingFinished from the fields no longer warns.
    m_closing = true;
    QDialog::accept();
}

void RecipeBookWindow::reject()
{
    // A question from the model means there is something to save. Cancel keeps the window open,
    // and so does Save when SaveWork fails; otherwise the work is dropped and the window closes.
    if (const std::optional<QString> question = m_model->CloseQuestion()) {
        const TSaveAnswer answer = AskToSave(this, *question);
        if (answer == TSaveAnswer::Cancel || (answer == TSaveAnswer::Save && !SaveWork()))
            return;
    }
    m_closing = true;
    m_model->Cancel();
    QDialog::reject();
}

} // namespace korvane::ui
