/*
 * Keeps the open tabs of the training log screen, which are logged workouts and templates, and
 * carries out the screen's commands on the current one: opening, header edits, saving and
 * deleting, line edits and the clipboard, summaries and the printed report. Each tab holds its own
 * copy of a workout, where it is stored (Place for a logged day and position, TemplatePos for a
 * template), and a Changed flag. Saving or deleting one stored workout shifts the stored places
 * held by the other open tabs. m_current selects the tab that most commands act on through Cur().
 * The line clipboard is one list shared by every tab.
 */
#include "TrainLogModel.h"

#include "DrillDictModel.h"
#include "DrillPR.h"
#include "TrainGrid.h"
#include "TrainOpt.h"

#include "core/activity/ActivityRules.h"
#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/DateTimeText.h"
#include "core/app/StringUtils.h"
#include "core/energy/CalorieStat.h"
#include "core/reports/MyReports.h"
#include "core/storage/PData.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"

#include <QTime>

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// A MET preset: the listed name, which ends with its value, and that value.
struct TPreset
{
    const char *Name;
    double Value;
};
constexpr TPreset Presets[] = {
    {"Weightlifting, light - 3", 3},
    {"Weightlifting, heavy, vigorous effort - 6", 6},
    {"Circuit Training(minimal rest) - 8", 8},
    {"Calisthenincs, vigorous effort - 8", 8},
    {"Calisthenincs, light or moderate effort - 3.5", 3.5},
    {"Passive Stretching - 2.5", 2.5},
};

double NowTimeOfDay()
{
    // The elapsed part of today as a fraction of a day: 12:00 gives 0.5.
    return QTime(0, 0).secsTo(Now().time()) / 86400.0;
}

TWeightType UserWeightUnit()
{
    return Configurator().MetricSystem() == msMetric ? tdtKG : tdtLBS;
}

QString UnitText(TWeightType Unit)
{
    return Unit == tdtKG ? QStringLiteral("kg") : QStringLiteral("lbs");
}

QString Rounded(double X)
{
    // Nearest whole number, with halves rounded away from zero.
    return QString::number(std::llround(X));
}

/** The typed MET when it is a number from 0 to 23. */
bool ReadMET(const QString &Text, double &MET)
{
    // Text that ParseUserNumber cannot convert is invalid rather than an error passed on to the
    // caller.
    try {
        MET = ParseUserNumber(Text.trimmed());
    } catch (const EConvertError &) {
        return false;
    }
    return MET >= 0 && MET <= 23;
}

bool ReadMinutes(const QString &Text, int &Minutes)
{
    bool ok = false;
    // Any integer passes, negative ones too; the caller decides what the value means.
    Minutes = Text.trimmed().toInt(&ok);
    return ok;
}

/** The lines a section header at @p Index governs: up to the next header or exercise-less line. */
int ScopeEnd(const TWorkout &W, int Index)
{
    // Example: a header at 2 with exercise lines at 3 and 4 and an empty line at 5 gives 5, so the
    // section covers positions 2–4.
    int end = Index + 1;
    while (end < W.LineCount()) {
        const TDrillSet *line = W.SetAt(end);
        if (!line || line->WDrillID == -1)
            break;
        ++end;
    }
    return end;
}

std::unique_ptr<TWLine> CopyForClipboard(const TWLine &Line)
{
    std::unique_ptr<TWLine> copy = Line.Clone();
    if (!copy->IsSection())
        static_cast<TDrillSet &>(*copy).FixMetrics();
    return copy;
}

} // namespace

TWLineList &LineClipboard()
{
    // Created on first use and shared by every model and tab for the life of the process.
    static TWLineList clipboard;
    return clipboard;
}

QStringList METPresetNames()
{
    QStringList names;
    const QString point(Configurator().FloatingChar());
    // The decimals in the names follow the configured decimal character, so with a comma "3.5"
    // reads "3,5".
    for (const TPreset &p : Presets)
        names << QString::fromLatin1(p.Name)
                     .replace(QStringLiteral("3.5"), QStringLiteral("3") + point + u'5')
                     .replace(QStringLiteral("2.5"), QStringLiteral("2") + point + u'5');
    return names;
}

double METPresetValue(int Index)
{
    // Index is a position in the list METPresetNames returns.
    return Presets[Index].Value;
}

QString LoggedWorkoutName(double Day)
{
    return QStringLiteral("Workout Log ") + FormatDateShort(Day);
}

QString ListedDuration(int32_t Minutes)
{
    // Zero or negative (unset) minutes are listed as "N/A".
    return Minutes <= 0 ? QStringLiteral("N/A") : QString::number(Minutes) + QStringLiteral(" mins");
}

// ---------------------------------------------------------------------------
// Opening

TTrainLogModel::TTrainLogModel(TRateOn RateOn) : m_rateOn(RateOn ? std::move(RateOn) : TRateOn(&RestingRateOn))
{
    // The rate callback passed to the constructor is used by Energy, and RestingRateOn takes its
    // place when none is given.
    LoadTrainOptions();
    // The model records that it opened the template database, so the destructor closes only what
    // this model opened.
    if (!TemplateDBOpen()) {
        OpenTemplateDB();
        m_openedTemplateFile = true;
    }
}

TTrainLogModel::~TTrainLogModel()
{
    m_tabs.clear();
    try {
        if (m_openedTemplateFile)
            CloseTemplateDB();
        // Dated records still pending are committed as the model goes away.
        if (DatedRecordsOpen())
            CommitAll();
    } catch (const EKorvaneError &) {
        // A destructor cannot report; every save already wrote its record.
    }
}

TTrainLogModel::TStart TTrainLogModel::Start(double Day)
{
    // The day is floored so a time of day does not matter. With one stored workout that opens, the
    // tab is shown at once; with several the user must choose; otherwise a new workout starts.
    m_day = std::floor(Day);
    const TWWrapper *day = LoggedWorkouts(m_day);
    const size_t count = day ? day->Workouts.size() : 0;
    if (count == 1 && OpenLogged(m_day, 0).isEmpty() && Count() > 0)
        return stOpened;
    if (count > 1)
        return stChoose;
    EnsureWorkout();
    return stNew;
}

void TTrainLogModel::EnsureWorkout()
{
    // A fresh workout starts only when no tab is open. With no day chosen yet (-1), it is dated
    // today.
    if (m_tabs.empty())
        NewWorkout(m_day == -1 ? Today() : m_day, NowTimeOfDay());
}

std::vector<TListedWorkout> TTrainLogModel::LoggedOn(double Day)
{
    std::vector<TListedWorkout> result;
    // Lists the day's calorie-stat entries whose secType is above 0. The stable sort groups them
    // by type and keeps the stored order within each type.
    TDBC *holder = FindDatedRecord(TCalStat::Kind, std::floor(Day));
    if (!holder)
        return result;
    std::vector<const TSECERec *> entries;
    for (const auto &e : CalStatOf(holder).SECE) {
        if (e->secType > 0)
            entries.push_back(e.get());
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TSECERec *a, const TSECERec *b) { return a->secType < b->secType; });
    for (const TSECERec *e : entries)
        result.push_back({e->secName, ListedDuration(e->secDUR)});
    return result;
}

std::vector<TListedWorkout> TTrainLogModel::TemplateList()
{
    std::vector<TListedWorkout> result;
    for (const TWorkout &w : Templates())
        result.push_back({w.Name, ListedDuration(w.Duration)});
    return result;
}

QString TTrainLogModel::LoggedTabCaption(double Day)
{
    return QStringLiteral("Logged Workouts ") + FormatDateShort(Day);
}

QString TTrainLogModel::OpenLogged(double Day, int Position)
{
    const TStoredPlace place{std::floor(Day), Position};
    for (const auto &t : m_tabs) {
        // Only the already-open case returns a message. The tab limit, a missing day or a bad
        // position return empty with no tab added, which is why Start also checks Count.
        if (!t->W.IsTemplate() && t->Place == place)
            return QStringLiteral("You have already opened this workout");
    }
    const TWWrapper *day = LoggedWorkouts(place.Date);
    if (!CanOpenMore() || !day || Position < 0 || size_t(Position) >= day->Workouts.size())
        return {};
    TOpenWorkout tab;
    // The tab works on a copy, so stored data changes only through Save.
    tab.W = day->Workouts[size_t(Position)];
    ForgetMissingExercises(tab.W);
    tab.Place = place;
    tab.Caption = tab.W.Name;
    Add(std::move(tab));
    return {};
}

QString TTrainLogModel::OpenTemplate(int Position)
{
    for (const auto &t : m_tabs) {
        if (t->W.IsTemplate() && t->TemplatePos == Position)
            return QStringLiteral("You have already opened this workout template");
    }
    if (!CanOpenMore() || Position < 0 || size_t(Position) >= Templates().size())
        return {};
    TOpenWorkout tab;
    tab.W = Templates()[size_t(Position)];
    ForgetMissingExercises(tab.W);
    tab.TemplatePos = Position;
    tab.Caption = tab.W.Name;
    Add(std::move(tab));
    return {};
}

void TTrainLogModel::NewWorkout(double Day, double TimeOfDay)
{
    if (!CanOpenMore())
        return;
    EnsureDefaultLayout();
    TOpenWorkout tab;
    tab.W.Name = LoggedWorkoutName(Day);
    // The date is floored and the time of day kept as a separate fraction.
    tab.W.WDate = std::floor(Day);
    tab.W.TOD = TimeOfDay;
    tab.W.WCols = DefaultLayout();
    tab.Caption = tab.W.Name;
    Add(std::move(tab));
}

void TTrainLogModel::NewTemplate()
{
    if (!CanOpenMore())
        return;
    EnsureDefaultLayout();
    TOpenWorkout tab;
    tab.W.Name = QStringLiteral("A New Workout Template");
    tab.W.WCols = DefaultLayout();
    tab.Caption = tab.W.Name;
    Add(std::move(tab));
}

void TTrainLogModel::Add(TOpenWorkout Tab)
{
    // The new tab always becomes the current one.
    m_tabs.push_back(std::make_unique<TOpenWorkout>(std::move(Tab)));
    SetCurrent(Count() - 1);
}

void TTrainLogModel::SetCurrent(int Index)
{
    m_current = Index;
    // Index -1 means no tab is current; otherwise user columns missing from the workout's layout
    // are added.
    if (Index >= 0)
        AddMissingUserColumns(Cur().W.WCols);
}

// ---------------------------------------------------------------------------
// Header

TWorkoutHeader TTrainLogModel::Header() const
{
    const TWorkout &w = Cur().W;
    TWorkoutHeader h;
    h.Name = w.Name;
    h.Date = w.WDate;
    h.TOD = w.TOD;
    // A negative duration or MET shows as a blank field.
    h.Duration = w.Duration < 0 ? QString() : QString::number(w.Duration);
    h.MET = w.MET < 0 ? QString() : FormatUserNumber(w.MET, 2);
    h.METName = w.METName;
    h.Notes = w.Notes;
    return h;
}

TLogCheck TTrainLogModel::ApplyHeader(const TWorkoutHeader &H)
{
    TWorkout &w = Cur().W;
    // The checks run in order (template name, logged date, MET), and the first failure returns its
    // message and field before anything changes.
    if (w.IsTemplate() && H.Name.trimmed().isEmpty())
        return {QStringLiteral("Please, enter a name for the workout template!"), lfName};
    if (!w.IsTemplate() && H.Date == -1)
        return {QStringLiteral("Please select a workout date!"), lfDate};
    double met = -1;
    if (!H.MET.trimmed().isEmpty() && !ReadMET(H.MET, met))
        return {QStringLiteral("Please, enter a valid MET value"), lfMET};
    // A blank duration stays unset; any other text that is no integer counts 0.
    int minutes = -1;
    if (!H.Duration.trimmed().isEmpty() && !ReadMinutes(H.Duration, minutes))
        minutes = 0;

    // Compares before assigning, so Changed is set only by a real difference. A time-of-day shift
    // under half a second is ignored: 0.5 against 0.500005 is about 0.43 s. MET is compared as
    // float because that is how it is stored.
    const auto differs = [&] {
        return w.Name != H.Name.trimmed()
               || (!w.IsTemplate() && (w.WDate != std::floor(H.Date) || std::abs(w.TOD - H.TOD) * 86400 >= 0.5))
               || w.Duration != minutes || w.Notes != H.Notes || w.MET != float(met) || w.METName != H.METName;
    };
    if (differs())
        Cur().Changed = true;
    w.Name = H.Name.trimmed();
    if (!w.IsTemplate()) {
        w.WDate = std::floor(H.Date);
        w.TOD = H.TOD;
    }
    w.Duration = minutes;
    w.Notes = H.Notes;
    w.MET = float(met);
    w.METName = H.METName;
    return {};
}

QString TTrainLogModel::CheckDuration(const QString &Text)
{
    int minutes = 0;
    // Blank is accepted, since ApplyHeader leaves the duration unset then.
    if (Text.trimmed().isEmpty() || ReadMinutes(Text, minutes))
        return {};
    return QStringLiteral("Please select a numeric value for the workout duration!");
}

QString TTrainLogModel::ChangeDate(double NewDate, const QString &NameField)
{
    TOpenWorkout &tab = Cur();
    // Templates have no date, and -1 means no date was picked; in both cases the name field is
    // returned unchanged.
    if (tab.W.IsTemplate() || NewDate == -1)
        return NameField;
    tab.W.WDate = std::floor(NewDate);
    tab.Changed = true;
    // The name follows the date only while the name field still equals the caption, so a name the
    // user typed is kept.
    if (NameField != tab.Caption)
        return NameField;
    tab.Caption = LoggedWorkoutName(NewDate);
    tab.W.Name = tab.Caption;
    return tab.Caption;
}

void TTrainLogModel::NameEdited(const QString &Name)
{
    // Only a template's caption follows its name; a logged tab's caption changes through
    // ChangeDate.
    if (Cur().W.IsTemplate())
        Cur().Caption = Name;
}

// ---------------------------------------------------------------------------
// Saving, closing, deleting

void TTrainLogModel::Save()
{
    TOpenWorkout &tab = Cur();
    if (tab.W.IsTemplate()) {
        SaveTemplate(tab.W);
        const std::vector<TWorkout> &list = Templates();
        // The template's position is found again by WID after saving, since saving can change
        // where it sits in the list.
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].WID == tab.W.WID)
                tab.TemplatePos = int(i);
        }
    } else {
        const TStoredPlace old = tab.Place;
        const TStoredPlace place = SaveLoggedWorkout(tab.W, old.Date, old.Index);
        // SaveLoggedWorkout can move the workout out of its old slot, so other open logged tabs
        // shift their places as if that slot had been removed. A workout never stored before (Date
        // -1) shifts nothing.
        if (old.Date != -1) {
            for (const auto &other : m_tabs) {
                if (other.get() != &tab && !other->W.IsTemplate())
                    other->Place.AfterRemoval(old.Date, old.Index);
            }
        }
        tab.Place = place;
        // Saved means on disk: the day's record is written now, not when the screen closes.
        CommitAll();
    }
    tab.Changed = false;
}

QString TTrainLogModel::CloseQuestion(int Index) const
{
    const TOpenWorkout &tab = Tab(Index);
    // An empty question means the tab closes without asking.
    if (!tab.Changed)
        return {};
    return tab.W.Name + QStringLiteral(" is not saved. Do you want to save it now?");
}

void TTrainLogModel::CloseCurrent()
{
    m_tabs.erase(m_tabs.begin() + m_current);
    // Closing the last tab opens a new workout, so the screen always has a tab. Otherwise the tab
    // at the same index, or the last one, becomes current.
    if (m_tabs.empty()) {
        m_current = -1;
        EnsureWorkout();
        return;
    }
    SetCurrent(std::min(m_current, Count() - 1));
}

QString TTrainLogModel::DeleteQuestion() const
{
    return QStringLiteral("Do you really want to delete ") + Cur().W.Name + u'?';
}

void TTrainLogModel::DeleteCurrent()
{
    TOpenWorkout &tab = Cur();
    if (tab.W.IsTemplate()) {
        // A template never saved (WID -1) or a logged workout never stored (Date -1) is simply
        // closed. Deleting a stored template moves each later template one position up in the
        // other open tabs.
        if (tab.W.WID != -1) {
            const int pos = tab.TemplatePos;
            DeleteTemplate(tab.W);
            for (const auto &other : m_tabs) {
                if (other.get() != &tab && other->W.IsTemplate() && other->TemplatePos > pos)
                    --other->TemplatePos;
            }
        }
    } else if (tab.Place.Date != -1) {
        const TStoredPlace old = tab.Place;
        DeleteLoggedWorkout(old.Date, old.Index);
        for (const auto &other : m_tabs) {
            if (other.get() != &tab && !other->W.IsTemplate())
                other->Place.AfterRemoval(old.Date, old.Index);
        }
    }
    CloseCurrent();
}

std::vector<int> TTrainLogModel::UnsavedTabs() const
{
    std::vector<int> result;
    // Indices come from highest to lowest, so closing tabs in this order leaves the indices not
    // yet handled unchanged.
    for (int i = Count() - 1; i >= 0; --i) {
        if (Tab(i).Changed)
            result.push_back(i);
    }
    return result;
}

// ---------------------------------------------------------------------------
// Line commands

void TTrainLogModel::InsertSection(int r)
{
    TWorkout &w = Cur().W;
    // r is a 1-based grid row. AssertRows(r - 1) creates the lines before it, so a section can go
    // onto the row past the end.
    w.AssertRows(r - 1);
    auto section = std::make_unique<TWSection>();
    section->Name = QStringLiteral("A New Section");
    w.WSets.insert(w.WSets.begin() + (r - 1), std::move(section));
    Touch();
}

bool TTrainLogModel::InsertEmptyRow(int r)
{
    TWorkout &w = Cur().W;
    // Only rows holding a line count; the empty row past the end is refused.
    if (r < 1 || r > w.LineCount())
        return false;
    w.WSets.insert(w.WSets.begin() + (r - 1), std::make_unique<TDrillSet>());
    Touch();
    return true;
}

bool TTrainLogModel::RepeatRow(int r)
{
    TWorkout &w = Cur().W;
    if (r < 1 || r > w.LineCount())
        return false;
    // The clone goes in before the original, so the row shows the same content twice.
    w.WSets.insert(w.WSets.begin() + (r - 1), w.WSets[size_t(r - 1)]->Clone());
    Touch();
    return true;
}

bool TTrainLogModel::DeleteRow(int r)
{
    TWorkout &w = Cur().W;
    if (r < 1 || r > w.LineCount())
        return false;
    w.WSets.erase(w.WSets.begin() + (r - 1));
    Touch();
    return true;
}

int TTrainLogModel::MoveRowUp(int r)
{
    TWorkout &w = Cur().W;
    // Returns the row where the line now sits, so the caller can move the cursor; row 1 and rows
    // past the end stay put.
    if (r < 2 || r > w.LineCount())
        return r;
    std::swap(w.WSets[size_t(r - 1)], w.WSets[size_t(r - 2)]);
    Touch();
    return r - 1;
}

int TTrainLogModel::MoveRowDown(int r)
{
    TWorkout &w = Cur().W;
    // The grid shows one row past the last line: r + 1 lines make r + 2 rows.
    if (r < 1 || r > w.LineCount() || r + 2 > MaxGridRows)
        return r;
    // Creates the line below when needed, so the last line can swap with an empty one.
    w.AssertRows(r + 1);
    std::swap(w.WSets[size_t(r - 1)], w.WSets[size_t(r)]);
    Touch();
    return r + 1;
}

bool TTrainLogModel::CopyRow(int r)
{
    const TWorkout &w = Cur().W;
    if (r < 1 || r > w.LineCount())
        return false;
    TWLineList copies;
    const int index = r - 1;
    // A section header copies its whole scope from ScopeEnd, and any other line copies only
    // itself. The clipboard is replaced, not added to.
    const int end = w.SectionAt(index) ? ScopeEnd(w, index) : index + 1;
    for (int i = index; i < end; ++i)
        copies.push_back(CopyForClipboard(*w.WSets[size_t(i)]));
    LineClipboard() = std::move(copies);
    Touch();
    return true;
}

void TTrainLogModel::CopyWorkout()
{
    TWorkout &w = Cur().W;
    // Trailing empty lines are dropped from the workout itself before copying.
    w.DropTrailingEmptyLines();
    TWLineList copies;
    for (const auto &line : w.WSets)
        copies.push_back(CopyForClipboard(*line));
    LineClipboard() = std::move(copies);
    Touch();
}

void TTrainLogModel::InsertCopies(TWorkout &W, int At, const TWLineList &Lines)
{
    // Creates lines up to At, so pasting onto the row past the end works.
    W.AssertRows(At);
    int at = At;
    for (const auto &line : Lines) {
        std::unique_ptr<TWLine> copy = line->Clone();
        // When the target is a logged workout, weight lines whose notation resolves with the
        // target's own record are stored as absolute weights. Lines that give -1 keep their text.
        if (!W.IsTemplate() && !copy->IsSection()) {
            auto &set = static_cast<TDrillSet &>(*copy);
            const TDrill *drill = set.Drill();
            if (drill && drill->DrillTDM == tdmWeight) {
                const std::optional<TDrillPR> pr = W.LinePR(set);
                const double weight = set.CalculateWeight(pr ? &*pr : nullptr);
                if (weight != -1)
                    set.WWeight.Quant = FormatUserNumber(weight, 3);
            }
        }
        W.WSets.insert(W.WSets.begin() + at, std::move(copy));
        ++at;
    }
}

bool TTrainLogModel::Paste(int r)
{
    // r - 1 may lie past the last line; InsertCopies fills the gap.
    if (LineClipboard().empty() || r < 1)
        return false;
    InsertCopies(Cur().W, r - 1, LineClipboard());
    Touch();
    return true;
}

bool TTrainLogModel::DragOnto(int Dragged, int Target)
{
    if (Dragged == Target || Dragged < 0 || Target < 0 || Dragged >= Count() || Target >= Count())
        return false;
    TWLineList copies;
    for (const auto &line : Tab(Dragged).W.WSets)
        copies.push_back(CopyForClipboard(*line));
    TWorkout &target = Tab(Target).W;
    // The target tab's lines are replaced completely by copies of the dragged tab's lines, and the
    // target becomes current.
    target.WSets.clear();
    InsertCopies(target, 0, copies);
    SetCurrent(Target);
    Touch();
    return true;
}

// ---------------------------------------------------------------------------
// Summaries

TWorkoutSummary TTrainLogModel::WorkoutSummary(const QString &DurationField) const
{
    const TWorkout &w = Cur().W;
    // Volume and density use the weight unit of the configured measurement system.
    const TWeightType unit = UserWeightUnit();
    const QString unitText = UnitText(unit);
    const double volume = w.GetVolume(unit);
    TWorkoutSummary s;
    s.Volume = Rounded(volume) + u' ' + unitText;
    s.Lifts = QString::number(w.GetLifts()) + QStringLiteral(" lifts");
    s.Duration = DurationField.trimmed() + QStringLiteral(" min");
    s.TUT = QString::number(w.GetTTut()) + QStringLiteral(" sec");
    int minutes = 0;
    // Density comes from the duration field text, not the stored duration. 3000 kg over "45" gives
    // 67 kg/min, while unreadable text or 0 gives "N/A".
    if (!ReadMinutes(DurationField, minutes) || minutes == 0)
        s.Density = QStringLiteral("N/A");
    else
        s.Density = Rounded(volume / minutes) + u' ' + unitText + QStringLiteral("/min");
    const double intensity = w.GetIntensity();
    // An intensity of exactly 0 shows as "N/A".
    s.Intensity = intensity == 0 ? QStringLiteral("N/A") : Rounded(intensity) + u'%';
    return s;
}

TSectionSummary TTrainLogModel::SectionSummary(int Line) const
{
    const TWorkout &w = Cur().W;
    TSectionSummary s;
    const int index = w.GoverningSection(Line);
    const TWSection *section = index == -1 ? nullptr : w.SectionAt(index);
    if (!section) {
        s.Title = QStringLiteral("No Section Data");
        return s;
    }
    const QString name = QStringLiteral("Section ") + section->Name;
    // A title with a repeat count is shortened to 27 characters to leave room for the suffix;
    // otherwise it is shortened to 38.
    if (section->Reps >= 2)
        s.Title = Ellipsize(name, 27) + QStringLiteral(" (repeat ") + QString::number(section->Reps)
                  + QStringLiteral(" times)");
    else
        s.Title = Ellipsize(name, 38);
    // Seconds are cut to whole minutes: 90 s gives 1. Anything under 60 s shows "NOT SET", and
    // density becomes "N/A".
    const int minutes = section->Duration / 60;
    s.Duration = minutes > 0 ? QString::number(minutes) + QStringLiteral(" mins") : QStringLiteral("NOT SET");
    s.Lifts = QString::number(w.GetSecLifts(index)) + QStringLiteral(" lifts");
    s.TUT = QString::number(w.GetSecTUT(index)) + QStringLiteral(" sec");
    const TWeightType unit = UserWeightUnit();
    const double volume = w.GetSecVolume(unit, index);
    s.Volume = Rounded(volume) + u' ' + UnitText(unit);
    s.Density = minutes > 0 ? Rounded(volume / minutes) + u' ' + UnitText(unit) + QStringLiteral("/min")
                            : QStringLiteral("N/A");
    const double intensity = w.GetSecIntensity(index);
    s.Intensity = intensity == 0 ? QStringLiteral("N/A") : Rounded(intensity) + u'%';
    return s;
}

TEnergySummary TTrainLogModel::Energy(const QString &METText, const QString &DurationText, double Date) const
{
    const bool kj = Configurator().EnergySystem() == eKJ;
    TEnergySummary s;
    s.Title = kj ? QStringLiteral("Energy Expenditure") : QStringLiteral("Calorie Expenditure");
    s.TotalCaption = kj ? QStringLiteral("Total Kilojoules") : QStringLiteral("Total Calories");
    s.AdditionalCaption = kj ? QStringLiteral("Additional Kilojoules") : QStringLiteral("Additional Calories");
    double met = 0;
    int minutes = 0;
    // An invalid MET or duration makes both figures "N/A".
    if (!ReadMET(METText, met) || !ReadMinutes(DurationText, minutes)) {
        s.Total = s.Additional = QStringLiteral("N/A");
        return s;
    }
    // Kilojoules are calories times 4.184, so 100 calories show as 418 kj.
    const double factor = kj ? 4.184 : 1;
    const QString suffix = kj ? QStringLiteral(" kj") : QStringLiteral(" cals");
    // A missing date (-1) uses today's rate; any other date is floored to its day.
    const double rate = m_rateOn(Date == -1 ? Today() : std::floor(Date));
    s.Total = Rounded(ActivityBurned(met, minutes, rate) * factor) + suffix;
    s.Additional = Rounded(ActivityAdded(met, minutes, rate) * factor) + suffix;
    return s;
}

// ---------------------------------------------------------------------------
// Print-out

void BuildWorkoutReport(TMyReport &Report, const TWorkout &W, const TWorkoutSummary &Summary)
{
    Report.ReportTitle = W.Name;
    Report.AddH1(W.Name);
    Report.ReportHTML << EscapeXMLValue(W.Notes) + QStringLiteral("<br>");

    std::vector<TColRec> columns;
    // The columns come in display order: each visible position is mapped to its layout entry.
    for (int n = 0; n < W.WCols.VisibleCount(); ++n)
        columns.push_back(W.WCols.ColMap[size_t(W.WCols.VisibleToLayout(n))]);

    Report.StartTable();
    Report.AddHeader();
    for (const TColRec &col : columns)
        Report.AddCol(ColumnCaption(col), QStringLiteral("trc"));
    Report.EndRow();
    for (int i = 0; i < W.LineCount(); ++i) {
        Report.StartRow(W.SectionAt(i) ? QStringLiteral("table_subheader") : QString());
        for (const TColRec &col : columns) {
            // Text columns align left and every other column is centred.
            const bool left = col.ColID == col_section_drill || col.ColID == col_notes || col.ColID == col_user_def;
            Report.AddCol(CellText(W, i, col), left ? QStringLiteral("trl") : QStringLiteral("trc"));
        }
        Report.EndRow();
    }
    Report.EndTable();

    Report.StartTable();
    Report.AddHeader();
    for (const char *caption : {"Total Volume", "Avg. %1RM", "Number of Lifts", "Total TUT", "Duration", "Density"})
        Report.AddCol(QString::fromLatin1(caption), QStringLiteral("trc"));
    Report.EndRow();
    Report.StartRow();
    for (const QString &text :
         {Summary.Volume, Summary.Intensity, Summary.Lifts, Summary.TUT, Summary.Duration, Summary.Density})
        Report.AddCol(text, QStringLiteral("trc"));
    Report.EndRow();
    Report.EndTable();

    // The exercise table is added only when the PrintDrills option is on.
    if (!TrainOptions().PrintDrills)
        return;
    Report.AddH2(QStringLiteral("Exercise Information"));
    StartDrillInfoTable(Report);
    std::vector<int32_t> seen;
    for (int i = 0; i < W.LineCount(); ++i) {
        const TDrillSet *line = W.SetAt(i);
        const TDrill *drill = line ? line->Drill() : nullptr;
        // Each exercise is listed once, in the order it first appears; lines without an exercise
        // are skipped.
        if (!drill || std::find(seen.begin(), seen.end(), line->WDrillID) != seen.end())
            continue;
        seen.push_back(line->WDrillID);
        AddDrillInfoRow(Report, *drill, true);
    }
    Report.EndTable();
}

} // namespace korvane
