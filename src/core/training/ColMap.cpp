/*
 * Covers column captions, the column layout (TColMap) and its element form, and user-defined
 * columns. User-defined columns (TUDC) are stored as dated records whose day number is the column
 * ID. The default layout is stored under DefaultLayoutKey. Saving changes to either deletes the
 * old records, adds new ones and commits.
 */
#include "ColMap.h"

#include "TrainUtils.h"
#include "core/storage/DayNumber.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"

#include <QRandomGenerator>

#include <algorithm>

namespace korvane {

QString ColumnCaption(const TColRec &Col)
{
    switch (Col.ColID) {
    case col_section_drill: return QStringLiteral("SECTION/EXERCISE (Limb)");
    case col_sets: return QStringLiteral("SETS");
    case col_reps: return QStringLiteral("REPS");
    case col_weight: return QStringLiteral("WEIGHT");
    case col_1RM: return QStringLiteral("%1RM");
    case col_NRM: return QStringLiteral("%NRM");
    case col_tempo: return QStringLiteral("TEMPO");
    case col_tut: return QStringLiteral("TUT");
    case col_volume: return QStringLiteral("VOLUME");
    case col_pace: return QStringLiteral("PACE");
    case col_distance: return QStringLiteral("DISTANCE");
    case col_duration: return QStringLiteral("TIME");
    case col_rest: return QStringLiteral("REST");
    case col_notes: return QStringLiteral("NOTES");
    case col_user_def: return Col.UDCName;
    case col_undef: break;
    }
    // col_undef, and any value outside the cases above, gets "UNDEFINED".
    return QStringLiteral("UNDEFINED");
}

// ---------------------------------------------------------------------------
// TColMap

void TColMap::CopyFromXML(const XMLNode &X)
{
    RequireName(X, u"SCOLMAP");
    // The layout is reset first, so nothing from a previous state survives; children past
    // MaxLayoutColumns are ignored.
    ColMap = {};
    ColCnt = 0;
    for (const auto &child : X.Children) {
        if (ColCnt == MaxLayoutColumns)
            break;
        TColRec &col = ColMap[size_t(ColCnt++)];
        col.Hidden = ReadFlag(*child, u"HIDDEN", false);
        col.ColID = TPredefinedCols(ReadOrdinal(*child, u"COLID", col_undef, col_undef));
        col.UDCName = child->GetAttrS(u"UDCNAME");
        col.CurWidth = ReadInt(*child, u"WIDTH", 0);
    }
}

std::unique_ptr<XMLNode> TColMap::CopyToXML() const
{
    auto x = std::make_unique<XMLNode>(QStringLiteral("SCOLMAP"));
    // Only the first ColCnt entries are written, in layout order.
    for (int i = 0; i < ColCnt; ++i) {
        const TColRec &col = ColMap[size_t(i)];
        XMLNode *c = x->AddNode(QStringLiteral("COL"));
        c->AddAttrI(QStringLiteral("HIDDEN"), col.Hidden ? 1 : 0);
        c->AddAttrI(QStringLiteral("COLID"), col.ColID);
        c->AddAttr(QStringLiteral("UDCNAME"), col.UDCName);
        c->AddAttrI(QStringLiteral("WIDTH"), col.CurWidth);
    }
    return x;
}

bool TColMap::Append(const TColRec &Col)
{
    if (ColCnt >= MaxLayoutColumns)
        return false;
    ColMap[size_t(ColCnt++)] = Col;
    return true;
}

int TColMap::VisibleCount() const
{
    return int(std::count_if(ColMap.begin(), ColMap.begin() + ColCnt, [](const TColRec &c) { return !c.Hidden; }));
}

int TColMap::VisibleToLayout(int N) const
{
    if (N < 0)
        return -1;
    for (int i = 0; i < ColCnt; ++i) {
        // Hidden entries short-circuit before N is decremented. Example: with hidden flags [no,
        // yes, no] and N = 1, index 0 consumes N and index 2 is returned.
        if (!ColMap[size_t(i)].Hidden && N-- == 0)
            return i;
    }
    return -1;
}

void TColMap::MoveColumn(int FromVisible, int ToVisible)
{
    const int from = VisibleToLayout(FromVisible);
    const int to = VisibleToLayout(ToVisible);
    if (from < 0 || to < 0 || from == to)
        return;
    const auto first = ColMap.begin();
    // Rotation moves the entry to its target and shifts the entries between by one, hidden ones
    // included. Example: from 1 to 3 moves entries 2 and 3 left and puts entry 1 at 3.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

bool TColMap::operator==(const TColMap &Other) const
{
    // Entries past ColCnt are not compared.
    return ColCnt == Other.ColCnt && std::equal(ColMap.begin(), ColMap.begin() + ColCnt, Other.ColMap.begin());
}

// ---------------------------------------------------------------------------
// TUDC

void TUDC::CopyFromXML(const XMLNode &X)
{
    RequireName(X, u"SUDC");
    UDC_name = X.GetAttrS(u"Name");
    UDC_width = ReadInt(X, u"Width", -1);
    // The column ID comes from the day number of the record that holds the column.
    if (Parent)
        UDC_id = int32_t(DayOf(Parent->IDDate));
}

std::unique_ptr<XMLNode> TUDC::CopyToXML() const
{
    auto x = std::make_unique<XMLNode>(QStringLiteral("SUDC"));
    x->AddAttr(QStringLiteral("Name"), UDC_name);
    x->AddAttrI(QStringLiteral("Width"), UDC_width);
    return x;
}

std::vector<TUDC> UserColumns()
{
    std::vector<TUDC> columns;
    for (const auto &holder : DatedRecords().List(UDCKind)) {
        if (const TUDC *udc = TDatedRecords::As<TUDC>(holder.get())) {
            columns.push_back(*udc);
            // The ID is set from the holder's date, whatever the stored copy held.
            columns.back().UDC_id = int32_t(DayOf(holder->IDDate));
        }
    }
    return columns;
}

void SaveUDC(TUDC &Def)
{
    // An ID of -1 marks a new column.
    if (Def.UDC_id == -1) {
        // IDs are drawn from [20, 120), which holds 100 values. With fewer than 100 records, at
        // least one ID in that range is free, so the loop below always ends.
        if (DatedRecords().List(UDCKind).size() >= 100)
            throw EInternalError(QStringLiteral("every user-defined column ID is taken"));
        int32_t id = 0;
        do {
            id = 20 + int32_t(QRandomGenerator::global()->bounded(100));
        } while (FindDatedRecord(UDCKind, id));
        Def.UDC_id = id;
    }
    AddDatedRecord(std::make_unique<TUDC>(Def), UDCKind, Def.UDC_id)->Save();
}

void SaveUserColumns(std::vector<TUDC> &Columns)
{
    std::vector<double> keys;
    for (const auto &holder : DatedRecords().List(UDCKind))
        keys.push_back(holder->IDDate);
    // The keys are collected first because deleting records while walking the list would change
    // it.
    for (const double key : keys)
        DeleteDatedRecord(UDCKind, key);
    // A new column draws its ID only after the kept columns are back in place,
    // so that it cannot take (and later lose) the ID of a column saved before.
    for (TUDC &column : Columns) {
        if (column.UDC_id == -1)
            continue;
        // Ten per character: "Grip" gets width 40.
        column.UDC_width = int32_t(10 * column.UDC_name.size());
        SaveUDC(column);
    }
    for (TUDC &column : Columns) {
        if (column.UDC_id != -1)
            continue;
        column.UDC_width = int32_t(10 * column.UDC_name.size());
        SaveUDC(column);
    }
    // A single commit writes all deletions and additions together.
    CommitAll();
}

// ---------------------------------------------------------------------------
// Default layout

void EnsureDefaultLayout(const QList<int> &GridWidths)
{
    if (FindDatedRecord(ColMapKind, DefaultLayoutKey))
        return;
    TColMap layout;
    for (int i = 0; i < StandardColumnCount; ++i)
        layout.Append({false, TPredefinedCols(i), QString(), GridWidths.value(i, DefaultColumnWidths[size_t(i)])});
    StoreDefaultLayout(layout);
}

TColMap DefaultLayout()
{
    if (const TColMap *layout = TDatedRecords::As<TColMap>(FindDatedRecord(ColMapKind, DefaultLayoutKey)))
        return *layout;
    // Without a stored layout, or when the stored record is not a TColMap, the result is an empty
    // layout.
    return {};
}

void StoreDefaultLayout(const TColMap &Layout)
{
    // The old record is deleted first so the key is free for the new one.
    if (FindDatedRecord(ColMapKind, DefaultLayoutKey))
        DeleteDatedRecord(ColMapKind, DefaultLayoutKey);
    AddDatedRecord(std::make_unique<TColMap>(Layout), ColMapKind, DefaultLayoutKey)->Save();
    CommitAll();
}

void AddMissingUserColumns(TColMap &Layout)
{
    for (const TUDC &def : UserColumns()) {
        const QString name = def.UDC_name.trimmed();
        const bool known =
            std::any_of(Layout.ColMap.begin(), Layout.ColMap.begin() + Layout.ColCnt, [&name](const TColRec &c) {
                // A user column counts as present when a user-defined entry has the same trimmed
                // name, compared by SameTextAscii.
                return c.ColID == col_user_def && SameTextAscii(c.UDCName.trimmed(), name);
            });
        if (known)
            continue;
        // Once the layout is full, no further user columns can be added.
        if (!Layout.Append({false, col_user_def, name, def.UDC_width}))
            break;
    }
}

} // namespace korvane
