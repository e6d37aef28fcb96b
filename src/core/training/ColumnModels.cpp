/*
 * Implements the state behind the training grid's small screens. Each model starts from a copy of
 * stored data: the options, the user column definitions, a layout or the rounding defaults. The
 * screen edits that copy, and only Save or Apply writes it back or acts on a workout. The
 * hide/show model never stores anything; its Layout is the result the caller takes.
 */
#include "ColumnModels.h"

#include "core/app/StringUtils.h"

namespace korvane {

// ---------------------------------------------------------------------------
// Training options

TTrainOptionsModel::TTrainOptionsModel() : m_options(TrainOptions())
{
    // Only these four fields can be edited; m_options keeps every other field as read, and Save
    // writes those back unchanged.
    UseShortNames = m_options.UseShortNames;
    PrintDrills = m_options.PrintDrills;
    RestSeconds = m_options.RestSeconds;
    KeepRestTaken = m_options.KeepRestTaken;
}

void TTrainOptionsModel::Save()
{
    // The pace form is kept as it was read.
    m_options.UseShortNames = UseShortNames;
    m_options.PrintDrills = PrintDrills;
    m_options.RestSeconds = RestSeconds;
    m_options.KeepRestTaken = KeepRestTaken;
    // The previous options are kept so that if SaveTrainOptions throws, the process-wide options
    // go back to what they were before the exception is passed on.
    const TTrainOpt previous = TrainOptions();
    TrainOptions() = m_options;
    try {
        SaveTrainOptions();
    } catch (...) {
        TrainOptions() = previous;
        throw;
    }
}

// ---------------------------------------------------------------------------
// User-defined columns

TUserColumnsModel::TUserColumnsModel() : Columns(UserColumns()) {}

QString TUserColumnsModel::Name(int Index) const
{
    // An index out of range gives an empty name instead of failing.
    return Index >= 0 && Index < Count() ? Columns[size_t(Index)].UDC_name : QString();
}

int TUserColumnsModel::Add()
{
    if (!CanAdd())
        return -1;
    // The new entry keeps its default UDC_id of -1, so it has no saved ID until SaveUserColumns
    // gives it one.
    TUDC column;
    column.UDC_name = QStringLiteral("A new column");
    Columns.push_back(column);
    return Count() - 1;
}

bool TUserColumnsModel::Rename(int Index, const QString &Text)
{
    // The blank test uses the trimmed text, but the text is stored exactly as typed.
    if (Index < 0 || Index >= Count() || Text.trimmed().isEmpty())
        return false;
    Columns[size_t(Index)].UDC_name = Text;
    return true;
}

QString TUserColumnsModel::DeleteQuestion(int Index) const
{
    return QStringLiteral("Do you really want to delete ") + Name(Index) + QStringLiteral("?");
}

void TUserColumnsModel::Delete(int Index)
{
    // This removes the entry from the working list only; the stored definitions change on Save.
    if (Index >= 0 && Index < Count())
        Columns.erase(Columns.begin() + Index);
}

void TUserColumnsModel::Save()
{
    // Saving works on a copy. If SaveUserColumns throws, Columns keeps the edited list. On
    // success, the copy carries the IDs drawn for new columns and replaces it.
    std::vector<TUDC> columns = Columns;
    SaveUserColumns(columns);
    Columns = std::move(columns);
}

// ---------------------------------------------------------------------------
// Hide/Show Columns

QList<int> THideShowModel::ColumnsWhere(bool Hidden) const
{
    // Positions come in layout order, so the visible and hidden lists together cover 0 to ColCnt-1
    // exactly once.
    QList<int> positions;
    for (int i = 0; i < Layout.ColCnt; ++i) {
        if (Layout.ColMap[size_t(i)].Hidden == Hidden)
            positions << i;
    }
    return positions;
}

QString THideShowModel::Caption(int Position) const
{
    return Position >= 0 && Position < Layout.ColCnt ? ColumnCaption(Layout.ColMap[size_t(Position)]) : QString();
}

void THideShowModel::SetHidden(const QList<int> &Positions, const QList<int> &Rows, bool Hidden)
{
    // Rows index into Positions, the list the screen showed, and rows outside it are skipped.
    // Example: hidden positions [2,5,9] with rows [1] make position 5 visible.
    for (const int row : Rows) {
        if (row >= 0 && row < Positions.size())
            Layout.ColMap[size_t(Positions[row])].Hidden = Hidden;
    }
}

void THideShowModel::Show(const QList<int> &HiddenRows)
{
    // HiddenColumns() is taken once before any flag changes, so every row refers to the list as
    // the user saw it.
    SetHidden(HiddenColumns(), HiddenRows, false);
}

void THideShowModel::Hide(const QList<int> &VisibleRows)
{
    SetHidden(VisibleColumns(), VisibleRows, true);
}

// ---------------------------------------------------------------------------
// Weight rounding

TRoundWeightsModel::TRoundWeightsModel()
{
    const TRoundOptions defaults = DefaultRoundOptions();
    // The defaults are shown with two decimals in the user's number format.
    MinWeightText = FormatUserNumber(defaults.MinWeight, 2);
    IncrementText = FormatUserNumber(defaults.Increment, 2);
    Unit = defaults.Unit;
}

QStringList TRoundWeightsModel::MinWeightChoices()
{
    return {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("45")};
}

QStringList TRoundWeightsModel::IncrementChoices()
{
    // 2.5 goes through FormatUserNumber so its decimal separator matches the user's format; the
    // whole numbers need no formatting.
    return {QStringLiteral("1"), QStringLiteral("2"), FormatUserNumber(2.5, 2), QStringLiteral("5"),
            QStringLiteral("10")};
}

QString TRoundWeightsModel::Apply(TWorkout &W, int SelectedLine, TField &Focus, int *Changed) const
{
    TRoundOptions options;
    options.Unit = Unit;
    // OnlyLine -1 asks for every line.
    options.OnlyLine = AllRows ? -1 : SelectedLine;
    const QString message = ParseRoundOptions(MinWeightText, IncrementText, options);
    if (!message.isEmpty()) {
        // The warning's ending picks the field: a message ending in "Weight" points at the minimal
        // weight, any other message at the increment.
        Focus = message.endsWith(u"Weight") ? rfMinWeight : rfIncrement;
        return message;
    }
    Focus = rfNone;
    // "Only the selected row" with no line selected rounds nothing.
    const int changed = !AllRows && SelectedLine < 0 ? 0 : RoundWeights(W, options);
    // Changed is optional, and it is left untouched when a warning is returned.
    if (Changed)
        *Changed = changed;
    return {};
}

} // namespace korvane
