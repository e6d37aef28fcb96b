// The exercise dictionary windows: the dictionary's commands and their
// confirmations, the editor's warnings in order, exercise selection, the
// classification values editor and the escaped information preview.
#include "ScriptedPrompter.h"

#include "core/app/DataFolder.h"
#include "core/reports/MyReports.h"
#include "core/training/DrillDB.h"
#include "ui/training/ClassValuesWindow.h"
#include "ui/training/DrillDictWindow.h"
#include "ui/training/DrillEditor.h"
#include "ui/training/DrillListPanel.h"
#include "ui/training/SelectDrillWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

class TestDrillWindows : public QObject
{
    Q_OBJECT

private:
    // Recreated in init so each test starts with a fresh data folder and a fresh dictionary.
    std::unique_ptr<QTemporaryDir> m_dir;

    // Saves an exercise measured by weight and puts a copy in the in-memory lists. It returns the
    // DID the drill holds after SaveDrill.
    static int32_t AddSaved(const QString &name, const QString &muscles = QString())
    {
        TDrill drill;
        drill.Name = name;
        drill.Muscles = muscles;
        drill.DrillTDM = tdmWeight;
        SaveDrill(drill);
        AddDrillToLists(std::make_unique<TDrill>(drill));
        return drill.DID;
    }

    // Screenshots the window at its own size and again at 1280×800.
    static void Grab(QWidget *w, const QString &name)
    {
        w->show();
        test::MaybeGrab(w, name);
        w->resize(1280, 800);
        test::MaybeGrab(w, name + QStringLiteral("-1280"));
    }

    static void SelectRow(DrillListPanel *panel, int row)
    {
        // Selecting a row in these tests means setting it as the current item.
        panel->drills()->setCurrentItem(panel->drills()->topLevelItem(row));
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        SetDataFolder(m_dir->path());
        LoadDrillDB();
        AddSaved(QStringLiteral("Bench Press"), QStringLiteral("Chest, Triceps"));
        AddSaved(QStringLiteral("Squat"), QStringLiteral("Legs"));
        // After sorting, row 0 is Bench Press and row 1 is Squat.
        SortDrills();
    }

    void cleanup()
    {
        // Frees the in-memory dictionary and closes its storage. The folder is unset before the
        // temporary directory is removed.
        FreeDrillDB();
        CloseDrillDB();
        SetDataFolder(QString());
        m_dir.reset();
    }

    void dictionaryDeletesOnlyAfterYes()
    {
        test::ScopedPrompter prompts;
        DrillDictWindow w;
        QVERIFY(test::UnnamedControls(&w).isEmpty());
        QCOMPARE(w.list()->drills()->topLevelItemCount(), 2);
        // Delete, Edit and Copy all need a selected row.
        QVERIFY(!w.deleteButton()->isEnabled());
        SelectRow(w.list(), 0);
        QVERIFY(w.deleteButton()->isEnabled() && w.editButton()->isEnabled() && w.copyButton()->isEnabled());

        // The first answer, No, leaves both rows; the second, Yes, deletes the selected exercise.
        prompts->answers = {test::ScriptedPrompter::Answer::No, test::ScriptedPrompter::Answer::Yes};
        w.deleteButton()->click();
        QCOMPARE(w.list()->drills()->topLevelItemCount(), 2);
        w.deleteButton()->click();
        QCOMPARE(prompts->shown, QStringList({QStringLiteral("Do you really want to delete Bench Press?"),
                                              QStringLiteral("Do you really want to delete Bench Press?")}));
        QCOMPARE(w.list()->drills()->topLevelItemCount(), 1);
        QCOMPARE(w.list()->drills()->topLevelItem(0)->text(0), QStringLiteral("Squat"));
        Grab(&w, QStringLiteral("drill-dictionary"));
    }

    void dictionaryAddsEditsAndFilters()
    {
        test::ScopedPrompter prompts;
        DrillDictWindow w;
        TDrill seen;
        // Stands in for the editor dialog. It records the drill it was given, saves it (new ones
        // as reps-measured) and returns it as accepted.
        w.SetEditorRun([&](const TDrill &drill, QWidget *) -> std::optional<TDrill> {
            seen = drill;
            TDrill saved = drill;
            if (saved.DID == -1)
                saved.DrillTDM = tdmReps;
            SaveDrill(saved);
            return saved;
        });
        SelectRow(w.list(), 0);
        w.copyButton()->click();
        // Copy hands the editor an unsaved copy, with a new name and DID -1.
        QCOMPARE(seen.Name, QStringLiteral("A Copy of Bench Press"));
        QCOMPARE(seen.DID, -1);
        QCOMPARE(w.list()->drills()->topLevelItemCount(), 3);
        // The saved copy shows as a third row, after the two sorted ones.
        QCOMPARE(w.list()->drills()->topLevelItem(2)->text(0), QStringLiteral("A Copy of Bench Press"));

        // Filter 1 matches muscles regardless of case, so "legs" finds Squat.
        w.list()->filter(1)->setText(QStringLiteral("legs"));
        QCOMPARE(w.list()->drills()->topLevelItemCount(), 1);
        SelectRow(w.list(), 0);
        w.editButton()->click();
        QCOMPARE(seen.Name, QStringLiteral("Squat"));
        QVERIFY(seen.DID != -1);
        // The filter still holds after editing, so one row shows.
        QCOMPARE(w.list()->drills()->topLevelItemCount(), 1);
    }

    void editorWarnsInOrderThenSaves()
    {
        test::ScopedPrompter prompts;
        DrillEditor w{TDrill()};
        QVERIFY(test::UnnamedControls(&w).isEmpty());
        QCOMPARE(w.name()->text(), QStringLiteral("A new exercise"));
        QCOMPARE(w.measurement()->currentIndex(), -1);
        Grab(&w, QStringLiteral("drill-editor"));
        w.resize(w.sizeHint());

        // The first accept has no measurement chosen, which gives the first warning.
        w.accept();
        w.measurement()->setCurrentIndex(0);
        // A trailing space and lower case still match Bench Press, so the next accept gives the
        // duplicate warning.
        w.name()->setText(QStringLiteral("bench press "));
        w.accept();
        QCOMPARE(prompts->shown,
                 QStringList({QStringLiteral("Please, classify the exercise according to how it is measured"),
                              QStringLiteral("This exercise has been already added to the dictionary!")}));
        // Both refused accepts leave the dialog without a result.
        QCOMPARE(w.result(), 0);

        w.name()->setText(QStringLiteral("Incline Press"));
        // Spaces around the class value are trimmed in the saved drill.
        w.classField(dcMuscles)->setText(QStringLiteral(" Chest "));
        w.accept();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(w.Saved().DID >= FirstDrillID);
        QCOMPARE(w.Saved().Muscles, QStringLiteral("Chest"));
        // Measurement index 0 stands for tdmWeight.
        QCOMPARE(w.Saved().DrillTDM, tdmWeight);
    }

    void editorAsksBeforeEscapeDropsTypedWork()
    {
        test::ScopedPrompter prompts;
        {
            // Nothing typed: Escape closes at once.
            DrillEditor w{TDrill()};
            w.reject();
            QCOMPARE(w.result(), int(QDialog::Rejected));
            QVERIFY(prompts->shown.isEmpty());
        }
        DrillEditor w{TDrill()};
        w.show();
        w.name()->setText(QStringLiteral("Zercher Squat"));
        // Cancel keeps the dialog open with the typed name; No then closes it without saving.
        prompts->answers = {test::ScriptedPrompter::Answer::Cancel, test::ScriptedPrompter::Answer::No};
        w.reject();
        QVERIFY(w.isVisible());
        QCOMPARE(w.name()->text(), QStringLiteral("Zercher Squat"));
        QCOMPARE(prompts->shown.last(), QStringLiteral("Zercher Squat is not saved. Do you want to save it now?"));
        w.reject();
        QVERIFY(!w.isVisible());
        // Each reject after typing asked once.
        QCOMPARE(prompts->shown.size(), 2);
    }

    void editorPreviewIsEscaped()
    {
        test::ScopedPrompter prompts;
        DrillEditor w{TDrill()};
        // Markup in the name must reach the preview escaped, not as a tag.
        w.name()->setText(QStringLiteral("<img src=x onerror=alert(1)>"));
        w.classField(dcEquipment)->setText(QStringLiteral("Bar & plates"));
        w.image()->setText(QStringLiteral("javascript:alert(1)"));
        TMyReport report;
        w.BuildPreview(report);
        const QString page = report.PageText();
        QVERIFY(!page.contains(QStringLiteral("<img")));
        QVERIFY(page.contains(QStringLiteral("&lt;img src=x onerror=alert(1)&gt;")));
        QVERIFY(page.contains(QStringLiteral("Equipment: Bar &amp; plates<br>")));
        QVERIFY(page.contains(QStringLiteral("<td class=\"trc\">N/A</td>")));

        // Browse takes the scripted file name instead of opening a dialog, and its caption is
        // recorded.
        prompts->fileNames = {QStringLiteral("/pics/press.png")};
        w.browseButton()->click();
        QCOMPARE(prompts->shown.last(), QStringLiteral("Assign image to an exercise"));
        QCOMPARE(w.image()->text(), QStringLiteral("/pics/press.png"));
    }

    void selectionNeedsOneLine()
    {
        test::ScopedPrompter prompts;
        SelectDrillWindow w;
        QVERIFY(test::UnnamedControls(&w).isEmpty());
        // OK stays off until a row is selected.
        QVERIFY(!w.okButton()->isEnabled());
        // Filter 0 with "squ" narrows the list to Squat.
        w.list()->filter(0)->setText(QStringLiteral("squ"));
        QCOMPARE(w.list()->drills()->topLevelItemCount(), 1);
        SelectRow(w.list(), 0);
        QVERIFY(w.okButton()->isEnabled());
        w.okButton()->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(FindDrill(w.SelectedDID())->Name, QStringLiteral("Squat"));
        Grab(&w, QStringLiteral("select-exercise"));
    }

    void classificationValuesPickAndSave()
    {
        TDClass *muscles = FindDClass(dcMuscles);
        // Values are set straight on the in-memory class, so the window starts with three of them.
        muscles->SubS = {QStringLiteral("Chest"), QStringLiteral("Triceps"), QStringLiteral("Legs")};
        test::ScopedPrompter prompts;
        ClassValuesWindow w(dcMuscles);
        QVERIFY(test::UnnamedControls(&w).isEmpty());
        QVERIFY(w.name()->isReadOnly());
        QVERIFY(!w.editButton()->isEnabled());
        w.items()->item(0)->setSelected(true);
        w.items()->item(1)->setSelected(true);
        // Selected values are joined with ", " in list order.
        QCOMPARE(w.result()->text(), QStringLiteral("Chest, Triceps"));
        w.items()->item(0)->setSelected(false);
        QCOMPARE(w.result()->text(), QStringLiteral("Triceps"));
        QVERIFY(w.editButton()->isEnabled());

        // Moves Triceps from row 1 to row 2 and keeps it selected.
        w.downButton()->click();
        QCOMPARE(w.items()->item(2)->text(), QStringLiteral("Triceps"));
        QVERIFY(w.items()->item(2)->isSelected());
        QCOMPARE(w.result()->text(), QStringLiteral("Triceps"));

        prompts->answers = {test::ScriptedPrompter::Answer::Yes};
        w.deleteButton()->click();
        QCOMPARE(prompts->shown.last(), QStringLiteral("Do you really want to delete Triceps?"));
        QCOMPARE(w.items()->count(), 2);
        Grab(&w, QStringLiteral("classification-values"));
        w.accept();
        // QDialog::result is named because this window's own result() returns the text field.
        QCOMPARE(w.QDialog::result(), int(QDialog::Accepted));
        // Reloading from storage shows that accept saved the list without Triceps.
        FreeDrillDB();
        LoadDrillDB();
        QCOMPARE(FindDClass(dcMuscles)->SubS, QStringList({QStringLiteral("Chest"), QStringLiteral("Legs")}));

        // A user classification has an editable name, and an empty name is refused.
        ClassValuesWindow user(dcUser1);
        QVERIFY(!user.name()->isReadOnly());
        user.name()->setText(QString());
        user.accept();
        QCOMPARE(prompts->shown.last(), QStringLiteral("Please, provide a classification name"));
        QCOMPARE(user.QDialog::result(), 0);
    }
};

QTEST_MAIN(TestDrillWindows)
#include "test_drillwindows.moc"
