// The training log screen without its widgets: the workouts and templates
// open as tabs (at most fifteen), which workouts the screen opens on a day,
// the header fields and their checks, the MET presets, the line commands
// with their process-wide line clipboard, saving and deleting (keeping the
// stored places of the other open workouts in step), the workout, section
// and energy summaries and the workout print-out.
#pragma once

#include "TrainDB.h"
#include "Workout.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace korvane {

class TMyReport;

/** At most this many workouts are open at once. */
constexpr int MaxOpenWorkouts = 15;
/** Moving a row down never grows the grid beyond this many rows. */
constexpr int MaxGridRows = 500;

/** The header fields a failed check sends the focus to. */
enum TLogField { lfNone, lfName, lfDate, lfMET, lfDuration };

struct TLogCheck
{
    QString Message;
    TLogField Focus = lfNone;
    bool Ok() const { return Message.isEmpty(); }
};

/** The header fields as typed. */
struct TWorkoutHeader
{
    QString Name;
    /** -1 when the date field holds no date. */
    double Date = -1;
    /** Time of day (fraction of a day); -1 when not given. */
    double TOD = -1;
    QString Duration;
    QString MET;
    QString METName;
    QString Notes;
};

/** One open workout (a tab). */
struct TOpenWorkout
{
    /** The working copy; stored data changes only on Save. */
    TWorkout W;
    bool Changed = false;
    /** Where a logged workout was read from or last saved to. */
    TStoredPlace Place;
    /** A template's position in the template list; -1 when never saved. */
    int TemplatePos = -1;
    /** The grid row (a line position) current when the tab was left. */
    int CurrentRow = 0;
    QString Caption;
};

/** An entry of the Open dialog's lists. */
struct TListedWorkout
{
    QString Name;
    /** The minutes + " mins", or "N/A". */
    QString Duration;
};

/** "Workout Data". */
struct TWorkoutSummary
{
    QString Volume, Lifts, Duration, TUT, Density, Intensity;
};

/** "Section Data": the title is "No Section Data" and the values empty without a section. */
struct TSectionSummary
{
    QString Title, Duration, Lifts, TUT, Volume, Density, Intensity;
};

/** "Calorie Expenditure" (or "Energy Expenditure" with kilojoules). */
struct TEnergySummary
{
    QString Title, TotalCaption, AdditionalCaption, Total, Additional;
};

/** The process-wide line clipboard of the copy and paste commands. */
TWLineList &LineClipboard();

/** The MET presets: the names offered and their values. */
QStringList METPresetNames();
double METPresetValue(int Index);

/** "Workout Log " + the short date. */
QString LoggedWorkoutName(double Day);
/** The duration as " mins" text of the Open dialog, "N/A" when 0 or less. */
QString ListedDuration(int32_t Minutes);

/** The training log screen's open workouts and their commands. */
class TTrainLogModel
{
public:
    /** The resting metabolic rate of a day (kcal per day). */
    using TRateOn = std::function<double(double Day)>;

    /**
     * Loads the training options and opens the template file for the
     * screen's lifetime. @p RateOn gives the resting rate of a day (the
     * energy record's, or the current estimate; tests pass their own).
     */
    explicit TTrainLogModel(TRateOn RateOn = {});
    /** Discards the open copies, closes the template file and commits the dated files. */
    ~TTrainLogModel();
    TTrainLogModel(const TTrainLogModel &) = delete;
    TTrainLogModel &operator=(const TTrainLogModel &) = delete;

    enum TStart {
        stOpened, ///< the day's only workout was opened
        stChoose, ///< the day has several: the Open dialog is shown at that day
        stNew,    ///< a new workout was created
    };
    /** Opens the screen on @p Day. After stChoose the caller opens the picks, then calls EnsureWorkout. */
    TStart Start(double Day);
    /** Creates a new workout when nothing is open. */
    void EnsureWorkout();
    double Day() const { return m_day; }

    /** The Open dialog's lists: the day's logged workouts in position order, and the templates. */
    static std::vector<TListedWorkout> LoggedOn(double Day);
    static std::vector<TListedWorkout> TemplateList();
    /** "Logged Workouts " + the short date. */
    static QString LoggedTabCaption(double Day);

    /** Opens the logged workout at @p Position of @p Day; the warning when it is already open. */
    QString OpenLogged(double Day, int Position);
    /** Opens the template at @p Position of the template list; the warning when it is already open. */
    QString OpenTemplate(int Position);
    /** New, New Template and Open are possible while fewer than fifteen workouts are open. */
    bool CanOpenMore() const { return Count() < MaxOpenWorkouts; }
    /** "Workout Log " + the date, dated @p Day at @p TimeOfDay; becomes current. */
    void NewWorkout(double Day, double TimeOfDay);
    /** "A New Workout Template"; becomes current. */
    void NewTemplate();

    int Count() const { return int(m_tabs.size()); }
    int Current() const { return m_current; }
    void SetCurrent(int Index);
    /** Tabs stay where they are in memory while others open and close. */
    TOpenWorkout &Tab(int Index) { return *m_tabs.at(size_t(Index)); }
    const TOpenWorkout &Tab(int Index) const { return *m_tabs.at(size_t(Index)); }
    TOpenWorkout &Cur() { return Tab(m_current); }
    const TOpenWorkout &Cur() const { return Tab(m_current); }

    /** The header of the current tab as the fields show it. */
    TWorkoutHeader Header() const;
    /**
     * Checks the typed header; on success copies it into the current
     * workout (name trimmed, MET -1 when blank, a non-integer duration 0)
     * and marks it changed when anything differs.
     */
    TLogCheck ApplyHeader(const TWorkoutHeader &H);
    /** "Please select a numeric value for the workout duration!" for a non-integer duration, else empty. */
    static QString CheckDuration(const QString &Text);
    /**
     * The date field changed: the workout takes the date; when @p NameField
     * still equals the tab caption it becomes "Workout Log " + the date, and
     * so does the caption. Returns the name field's new text.
     */
    QString ChangeDate(double NewDate, const QString &NameField);
    /** A template's tab caption follows its name. */
    void NameEdited(const QString &Name);
    /** Marks the current workout changed. */
    void Touch() { Cur().Changed = true; }

    /** Saves the current workout (logged or template); the header must have been applied. */
    void Save();
    /** The workout's name + " is not saved. Do you want to save it now?", or empty when unchanged. */
    QString CloseQuestion(int Index) const;
    /** Removes the current tab; a new workout takes its place when none is left. */
    void CloseCurrent();
    /** "Do you really want to delete " + name + "?" */
    QString DeleteQuestion() const;
    /** Deletes the stored copy of the current workout (if any) and closes its tab. */
    void DeleteCurrent();
    /** The tabs OK asks about, from the last to the first: those whose workout changed. */
    std::vector<int> UnsavedTabs() const;

    // Line commands on the current workout; r is the grid row, counted from 1.
    // Each one marks the workout changed.
    void InsertSection(int r);
    /** Only when row @p r holds a line. */
    bool InsertEmptyRow(int r);
    bool RepeatRow(int r);
    bool DeleteRow(int r);
    /** The new current row, or @p r when nothing moved. */
    int MoveRowUp(int r);
    int MoveRowDown(int r);
    /** Replaces the clipboard with line @p r (a section with its scope). */
    bool CopyRow(int r);
    void CopyWorkout();
    /** Inserts copies of the clipboard from row @p r on. */
    bool Paste(int r);
    /** Replaces the lines of tab @p Target by those of tab @p Dragged, as Paste would; the target becomes current. */
    bool DragOnto(int Dragged, int Target);

    /** The summaries of the current workout; @p DurationField is the duration as typed. */
    TWorkoutSummary WorkoutSummary(const QString &DurationField) const;
    /** The section governing line @p Line of the current workout. */
    TSectionSummary SectionSummary(int Line) const;
    /** The energy of @p METText for @p DurationText minutes on @p Date (-1: a template, today). */
    TEnergySummary Energy(const QString &METText, const QString &DurationText, double Date) const;

private:
    void Add(TOpenWorkout Tab);
    void InsertCopies(TWorkout &W, int At, const TWLineList &Lines);

    TRateOn m_rateOn;
    double m_day = -1;
    std::vector<std::unique_ptr<TOpenWorkout>> m_tabs;
    int m_current = -1;
    bool m_openedTemplateFile = false;
};

/**
 * The workout print-out: the name, the notes, the grid of the layout's
 * visible columns, the summary and, with the PrintDrills option, the
 * information of every exercise used. Every field value is escaped.
 */
void BuildWorkoutReport(TMyReport &Report, const TWorkout &W, const TWorkoutSummary &Summary);

} // namespace korvane
