/*
 * Backs the exercise dictionary screens. TDrillListModel keeps the positions in ActiveDrills()
 * that pass its Filters and maps rows back to exercises. TDrillDictModel's commands update the
 * shared lists after a save or a delete and then refilter. TDrillEditModel holds an exercise as
 * editable fields, checks them and builds the exercise that SaveDrill writes. The remaining
 * functions write an exercise's information table into a TMyReport, turning its image path into a
 * URL or nothing.
 */
#include "DrillDictModel.h"

#include "TrainOpt.h"
#include "core/reports/MyReports.h"
#include "core/storage/XMLData.h"

#include <QFileInfo>
#include <QUrl>

namespace korvane {

// ---------------------------------------------------------------------------
// The filtered list

void TDrillListModel::Refilter()
{
    // The rows are indexes into ActiveDrills(), so they must be rebuilt after every change to that
    // list, which each command below does.
    m_rows = FilterDrills(Filters);
}

TDrill *TDrillListModel::DrillAt(int Row) const
{
    if (Row < 0 || Row >= m_rows.size())
        return nullptr;
    const int index = m_rows.at(Row);
    TDrillList &drills = ActiveDrills();
    // The index is checked again against the current list size, so a row that is out of date
    // yields null instead of reading out of range.
    return index >= 0 && size_t(index) < drills.size() ? drills[size_t(index)].get() : nullptr;
}

int TDrillListModel::RowOf(int32_t DID) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        // This is a linear search; an exercise that is filtered out gives -1.
        if (const TDrill *drill = DrillAt(row); drill && drill->DID == DID)
            return row;
    }
    return -1;
}

QStringList TDrillListModel::ColumnTexts(const TDrill &Drill)
{
    return {Drill.Name, Drill.Muscles, Drill.Equipment, Drill.TOM};
}

// ---------------------------------------------------------------------------
// The dictionary's commands

TDrill TDrillDictModel::NewDrill()
{
    return TDrill();
}

TDrill TDrillDictModel::CopyOf(const TDrill &Drill)
{
    TDrill copy = Drill.CopyAsNew();
    // CopyAsNew sets the ID to -1, so saving creates a new record. For example, "Squat" becomes "A
    // Copy of Squat".
    copy.Name = QStringLiteral("A Copy of ") + Drill.Name;
    return copy;
}

QString TDrillDictModel::DeleteQuestion(const TDrill &Drill)
{
    return QStringLiteral("Do you really want to delete ") + Drill.Name + u'?';
}

void TDrillDictModel::AddSaved(const TDrill &Drill)
{
    // A new exercise stands at the end until the list is sorted again.
    AddDrillToLists(std::make_unique<TDrill>(Drill));
    Refilter();
}

void TDrillDictModel::ReplaceSaved(const TDrill &Drill)
{
    // Only active exercises are searched. A match is overwritten in place, so pointers into the
    // list stay valid, but its sort position is not updated.
    for (auto &drill : ActiveDrills()) {
        if (drill->DID == Drill.DID) {
            *drill = Drill;
            break;
        }
    }
    Refilter();
}

void TDrillDictModel::Delete(int32_t DID)
{
    // DeleteDrill moves the exercise to the deleted list, so the refilter drops it from the rows.
    DeleteDrill(DID);
    Refilter();
}

// ---------------------------------------------------------------------------
// The editor

TDrillEditModel::TDrillEditModel(const TDrill &Drill)
    : DID(Drill.DID),
      Name(Drill.Name),
      ShorterName(Drill.ShorterName),
      Muscles(Drill.Muscles),
      Equipment(Drill.Equipment),
      TOM(Drill.TOM),
      UD1(Drill.UD1),
      UD2(Drill.UD2),
      UD3(Drill.UD3),
      UD4(Drill.UD4),
      Measurement(Drill.DrillTDM == tdmNone ? -1 : int(Drill.DrillTDM) - 1),
      Unilateral(Drill.Lat == tlUnilateral),
      Instructions(Drill.Instructions),
      URLImage(Drill.URLImage),
      Deleted(Drill.Deleted)
{
    // A brand-new exercise (ID -1, no measurement, no name) gets a placeholder name; a copy keeps
    // its "A Copy of" name.
    if (DID == -1 && Drill.DrillTDM == tdmNone && Name.isEmpty())
        Name = QStringLiteral("A new exercise");
}

QStringList TDrillEditModel::MeasurementChoices()
{
    return {QStringLiteral("Weight"), QStringLiteral("Reps(no weight)"), QStringLiteral("Time"),
            QStringLiteral("Distance/Time"), QStringLiteral("Distance")};
}

QString TDrillEditModel::ClassCaption(int32_t CID)
{
    const TDClass *dclass = FindDClass(CID);
    // A classification that is not loaded falls back to its default caption.
    return dclass ? dclass->Name : DefaultDClassName(CID);
}

TDrillCheck TDrillEditModel::CheckName() const
{
    if (Name.trimmed().isEmpty())
        return {QStringLiteral("Please, enter a name for the exercise"), dfName};
    return {};
}

TDrillCheck TDrillEditModel::Check() const
{
    // Measurement must be a choice index from 0 to 4. The checks run in order (measurement, blank
    // name, duplicate name), and the first failure is returned with its field.
    if (Measurement < 0 || Measurement >= TDMCount - 1)
        return {QStringLiteral("Please, classify the exercise according to how it is measured"), dfMeasurement};
    if (TDrillCheck name = CheckName(); !name.Ok())
        return name;
    if (DrillNameExists(Name, DID))
        return {QStringLiteral("This exercise has been already added to the dictionary!"), dfName};
    return {};
}

TDrill TDrillEditModel::Result() const
{
    TDrill drill;
    drill.DID = DID;
    // Name, short name, muscles and equipment are trimmed; the other text fields are kept as
    // typed.
    drill.Name = Name.trimmed();
    drill.ShorterName = ShorterName.trimmed();
    drill.Muscles = Muscles.trimmed();
    drill.Equipment = Equipment.trimmed();
    drill.TOM = TOM;
    drill.UD1 = UD1;
    drill.UD2 = UD2;
    drill.UD3 = UD3;
    drill.UD4 = UD4;
    // This reverses the constructor's mapping: -1 gives tdmNone, and choice 2 ("Time") gives
    // tdmTime (3).
    drill.DrillTDM = Measurement < 0 ? tdmNone : TDM(Measurement + 1);
    drill.Lat = Unilateral ? tlUnilateral : tlBilateral;
    drill.Instructions = Instructions;
    drill.URLImage = URLImage;
    drill.Deleted = Deleted;
    return drill;
}

TDrillCheck TDrillEditModel::Save(TDrill &Saved) const
{
    // Nothing is written when a check fails. On success, Saved receives the exercise with the ID
    // SaveDrill assigned, ready for AddSaved or ReplaceSaved.
    TDrillCheck check = Check();
    if (!check.Ok())
        return check;
    TDrill drill = Result();
    SaveDrill(drill);
    Saved = drill;
    return {};
}

// ---------------------------------------------------------------------------
// The information page

QString DrillImageSource(const QString &Path)
{
    const QString path = Path.trimmed();
    if (path.isEmpty())
        return {};
    const QUrl url(path);
    const QString scheme = url.scheme().toLower();
    // A path with a drive letter ("C:\...") reads as a one-letter scheme.
    const bool localPath = scheme.isEmpty() || scheme.size() == 1;
    // A path with no scheme, such as "pics/a.png", is resolved against the current directory. A
    // drive-letter path is made absolute in the same way.
    if (localPath)
        return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    if (scheme == u"file")
        return url.isLocalFile() ? url.toString(QUrl::FullyEncoded) : QString();
    // A web address needs a host; every other scheme gives an empty source, which the report shows
    // as "N/A".
    if ((scheme == u"http" || scheme == u"https") && url.isValid() && !url.host().isEmpty())
        return url.toString(QUrl::FullyEncoded);
    return {};
}

void StartDrillInfoTable(TMyReport &Report)
{
    Report.StartTable();
    Report.AddHeader();
    for (const char *caption : {"Exercise", "Information", "Image"})
        Report.AddCol(QString::fromLatin1(caption), QStringLiteral("trc"));
    Report.EndRow();
}

void AddDrillInfoRow(TMyReport &Report, const TDrill &Drill, bool EmptyAsSpace)
{
    const auto line = [](const QString &caption, const QString &value) {
        // Each value present becomes an escaped "Caption: value" line ending in <br>; empty values
        // are left out.
        return value.isEmpty() ? QString() : EscapeXMLValue(caption + value) + QStringLiteral("<br>");
    };
    QString info = line(QStringLiteral("Muscles: "), Drill.Muscles)
                   + line(QStringLiteral("Equipment: "), Drill.Equipment)
                   + line(QStringLiteral("Mov. Type: "), Drill.TOM);
    const QString userValues[] = {Drill.UD1, Drill.UD2, Drill.UD3, Drill.UD4};
    for (int i = 0; i < 4; ++i)
        info += line(TDrillEditModel::ClassCaption(dcUser1 + i) + QStringLiteral(": "), userValues[i]);
    if (!Drill.Instructions.isEmpty())
        info += EscapeXMLValue(QStringLiteral("Instructions: ") + Drill.Instructions);
    if (info.isEmpty() && EmptyAsSpace)
        info = QStringLiteral("&nbsp;");

    Report.StartRow();
    Report.AddCol(DrillDisplayName(Drill), QStringLiteral("trl"));
    // The info is added without escaping because its parts are already escaped and it contains
    // <br> tags.
    Report.ReportHTML << QStringLiteral("      <td class=\"trl\">") + info + QStringLiteral("</td>");
    const QString source = DrillImageSource(Drill.URLImage);
    if (source.isEmpty())
        Report.AddCol(QStringLiteral("N/A"), QStringLiteral("trc"));
    else
        Report.ReportHTML << QStringLiteral("      <td class=\"trc\"><img src=\"") + EscapeXMLValue(source)
                                 + QStringLiteral("\"></td>");
    Report.EndRow();
}

void BuildDrillInfoReport(TMyReport &Report, const TDrill &Drill)
{
    StartDrillInfoTable(Report);
    AddDrillInfoRow(Report, Drill);
    Report.EndTable();
}

} // namespace korvane
