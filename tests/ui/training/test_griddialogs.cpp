// The dialogs of the training grid: OK stores or applies, Cancel leaves
// everything as it was; the column editor's limit and delete question; the
// rounding dialog's warnings and its choice of rows.
#include "ScriptedPrompter.h"

#include "core/app/DataFolder.h"
#include "core/storage/PData.h"
#include "core/training/DrillDB.h"
#include "core/training/TrainDB.h"
#include "ui/training/GridDialogs.h"
#include "ui/training/HideShowColumnsWindow.h"
#include "ui/training/RoundWeightsWindow.h"
#include "ui/training/TrainOptionsWindow.h"
#include "ui/training/UserColumnsWindow.h"
#include "ui_HideShowColumnsWindow.h"
#include "ui_RoundWeightsWindow.h"
#include "ui_TrainOptionsWindow.h"
#include "ui_UserColumnsWindow.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

// Each slot runs against a fresh temporary data folder made by init and removed by cleanup. A
// dialog is tested either by building its window directly and calling reject, which must change
// nothing, or by going through the function that runs it modally. In the second case
// AnswerNextDialog queues the button press before that call.
class TestGridDialogs : public QObject
{
    Q_OBJECT

private:
    // Replaced in every init and reset last in cleanup. Its "user" subfolder is where the dated
    // records are opened and reopened.
    std::unique_ptr<QTemporaryDir> m_dir;

    // Captures the widget at its own size and again at 1280x800 under the name with "-1280" added.
    // The larger size is not undone, so the window stays at 1280x800 afterwards.
    static void Grab(QWidget *w, const QString &name)
    {
        w->show();
        test::MaybeGrab(w, name);
        w->resize(1280, 800);
        test::MaybeGrab(w, name + QStringLiteral("-1280"));
    }

    // Closes and reopens the dated records on the same folder. Reads made afterwards come from
    // what was stored, not from what the accepted dialog left in memory.
    void Relogin()
    {
        CloseDatedRecords();
        OpenDatedRecords(m_dir->filePath(QStringLiteral("user")));
    }

    /** Presses the button of @p role in the dialog that opens next. */
    static void AnswerNextDialog(QDialogButtonBox::ButtonRole role, const std::function<void(QDialog *)> &before = {})
    {
        // A zero-delay single shot runs only once an event loop turns. Here that is the modal loop
        // of the dialog-running function called next, so this must be queued before that call.
        QTimer::singleShot(0, [role, before] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            if (before)
                before(dialog);
            // The first button box found is searched for a button of the wanted role.
            auto *box = dialog->findChild<QDialogButtonBox *>();
            for (QAbstractButton *b : box->buttons()) {
                if (box->buttonRole(b) == role) {
                    b->click();
                    return;
                }
            }
            // No button has the role: rejecting still ends the modal loop, so the test cannot hang
            // waiting on the dialog.
            dialog->reject();
        });
    }

    // Two lines of drill 30 at 83.7 and 91 kg. Neither is a multiple of 2.5, so the rounding test
    // can tell which rows changed: 91 becomes 90 and 83.7 becomes 82.5.
    static TWorkout Squats()
    {
        TWorkout w;
        for (const char *weight : {"83.7", "91"}) {
            auto line = std::make_unique<TDrillSet>();
            line->WDrillID = 30;
            line->WWeight = TWeightWrap(QString::fromLatin1(weight), tdtKG);
            w.WSets.push_back(std::move(line));
        }
        return w;
    }

private Q_SLOTS:
    // The data folder is set and the record kinds registered before the records are opened.
    // Options go back to defaults so default check states can be asserted. Drill 30 "Squat" in
    // weight mode is the drill every line of Squats refers to.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        SetDataFolder(m_dir->path());
        QDir(m_dir->path()).mkpath(QStringLiteral("user"));
        RegisterTrainingRecordKinds();
        OpenDatedRecords(m_dir->filePath(QStringLiteral("user")));
        TrainOptions() = TTrainOpt();
        auto drill = std::make_unique<TDrill>();
        drill->DID = 30;
        drill->Name = QStringLiteral("Squat");
        drill->DrillTDM = tdmWeight;
        AddDrillToLists(std::move(drill));
    }

    // Undoes init in reverse. Records are closed before the drill lists are freed and the data
    // folder cleared, and the temporary directory is deleted last.
    void cleanup()
    {
        CloseDatedRecords();
        FreeDrillDB();
        TrainOptions() = TTrainOpt();
        SetDataFolder(QString());
        m_dir.reset();
    }

    // Cancel after checking short names leaves the global option off. OK through
    // EditTrainingOptions must store both changed boxes.
    void optionsSaveOnOkOnly()
    {
        test::ScopedPrompter prompts;
        {
            TrainOptionsWindow w;
            // An empty join means test::UnnamedControls reports no control of the window.
            QCOMPARE(test::UnnamedControls(&w).join(u','), QString());
            QVERIFY(w.Form().fullNames->isChecked());
            Grab(&w, QStringLiteral("train-options"));
            w.Form().shortNames->setChecked(true);
            w.reject();
        }
        QVERIFY(!TrainOptions().UseShortNames);

        AnswerNextDialog(QDialogButtonBox::AcceptRole, [](QDialog *d) {
            auto *w = qobject_cast<TrainOptionsWindow *>(d);
            w->Form().shortNames->setChecked(true);
            w->Form().printDrills->setChecked(true);
        });
        QVERIFY(EditTrainingOptions(nullptr));
        // Clearing the in-memory options before reloading means the checks below pass only if the
        // values were written to storage.
        TrainOptions() = TTrainOpt();
        Relogin();
        LoadTrainOptions();
        QVERIFY(TrainOptions().UseShortNames);
        QVERIFY(TrainOptions().PrintDrills);
        // A window built after loading takes its check states from the loaded options.
        TrainOptionsWindow again;
        QVERIFY(again.Form().shortNames->isChecked());
    }

    // Covers the limit of ten columns, refusal of blank names, the delete question answered No
    // then Yes, and storage only on OK.
    void userColumnsEditor()
    {
        test::ScopedPrompter prompts;
        {
            UserColumnsWindow w;
            QCOMPARE(test::UnnamedControls(&w).join(u','), QString());
            QListWidget *list = w.Form().columns;
            QVERIFY(!w.Form().editButton->isEnabled());
            // Ten adds reach the limit: the add button is disabled after the tenth.
            for (int i = 0; i < 10; ++i)
                w.Form().addButton->click();
            QCOMPARE(list->count(), 10);
            QVERIFY(!w.Form().addButton->isEnabled());
            QCOMPARE(list->item(9)->text(), QStringLiteral("A new column"));
            // The new item may be left in an editor, which is closed here before items are edited
            // directly.
            list->closePersistentEditor(list->item(9));

            list->item(0)->setText(QStringLiteral("Effort"));
            // A name of only spaces is refused: the item returns to "A new column". The model
            // follows the accepted name, so Name(0) is "Effort".
            list->item(1)->setText(QStringLiteral("  "));
            QCOMPARE(list->item(1)->text(), QStringLiteral("A new column"));
            QCOMPARE(w.Model().Name(0), QStringLiteral("Effort"));

            list->setCurrentRow(0);
            QVERIFY(w.Form().editButton->isEnabled() && w.Form().deleteButton->isEnabled());
            // Answers are used in order. The first delete is answered No and keeps 10 rows. The
            // second is answered Yes and removes Effort, leaving 9 rows, which enables add again.
            prompts->answers = {test::ScriptedPrompter::Answer::No, test::ScriptedPrompter::Answer::Yes};
            w.Form().deleteButton->click();
            QCOMPARE(list->count(), 10);
            w.Form().deleteButton->click();
            QCOMPARE(prompts->shown.last(), QStringLiteral("Do you really want to delete Effort?"));
            QCOMPARE(list->count(), 9);
            QVERIFY(w.Form().addButton->isEnabled());
            Grab(&w, QStringLiteral("user-columns"));
            w.reject();
        }
        // The cancelled window stored no column.
        QVERIFY(UserColumns().empty());

        AnswerNextDialog(QDialogButtonBox::AcceptRole, [](QDialog *d) {
            auto *w = qobject_cast<UserColumnsWindow *>(d);
            w->Form().addButton->click();
            w->Form().columns->item(0)->setText(QStringLiteral("Mood"));
        });
        QVERIFY(EditUserColumns(nullptr));
        Relogin();
        const std::vector<TUDC> stored = UserColumns();
        QCOMPARE(stored.size(), size_t(1));
        QCOMPARE(stored.front().UDC_name, QStringLiteral("Mood"));
        // 40 is the width stored for a column added in the editor.
        QCOMPARE(stored.front().UDC_width, 40);
    }

    // Hidden flags change only on OK. The layout holds every standard column at width 40, with
    // only tempo and TUT hidden. The 12 visible and 2 hidden columns give 14 in all.
    void hideShowAppliesOnOk()
    {
        TColMap layout;
        for (int i = 0; i < StandardColumnCount; ++i)
            layout.Append({i == col_tempo || i == col_tut, TPredefinedCols(i), QString(), 40});
        {
            HideShowColumnsWindow w(layout);
            QCOMPARE(test::UnnamedControls(&w).join(u','), QString());
            QCOMPARE(w.Form().visibleList->count(), 12);
            // The two hidden columns are listed with TUT second.
            QCOMPARE(w.Form().hiddenList->item(1)->text(), QStringLiteral("TUT"));
            // Show stays disabled while nothing is selected in the hidden list.
            QVERIFY(!w.Form().showButton->isEnabled());
            w.Form().visibleList->item(1)->setSelected(true); // SETS
            w.Form().hideButton->click();
            QCOMPARE(w.Form().hiddenList->count(), 3);
            // The newly hidden SETS is listed first, ahead of the columns hidden before.
            QCOMPARE(w.Form().hiddenList->item(0)->text(), QStringLiteral("SETS"));
            Grab(&w, QStringLiteral("hide-show-columns"));
            w.reject();
        }
        // The window was cancelled, so the layout passed in still shows SETS.
        QVERIFY(!layout.ColMap[col_sets].Hidden);

        // Everything shown, then Cancel: the function returns false and the layout is untouched,
        // so tempo stays hidden.
        AnswerNextDialog(QDialogButtonBox::RejectRole, [](QDialog *d) {
            auto *w = qobject_cast<HideShowColumnsWindow *>(d);
            w->Form().hiddenList->selectAll();
            w->Form().showButton->click();
        });
        QVERIFY(!HideShowColumns(nullptr, layout));
        QVERIFY(layout.ColMap[col_tempo].Hidden);

        // Showing all makes 14 visible. Hiding NOTES, visible item 13, leaves 13, with tempo and
        // TUT now shown.
        AnswerNextDialog(QDialogButtonBox::AcceptRole, [](QDialog *d) {
            auto *w = qobject_cast<HideShowColumnsWindow *>(d);
            w->Form().hiddenList->selectAll();
            w->Form().showButton->click();
            w->Form().visibleList->item(13)->setSelected(true); // NOTES
            w->Form().hideButton->click();
        });
        QVERIFY(HideShowColumns(nullptr, layout));
        QVERIFY(!layout.ColMap[col_tempo].Hidden && !layout.ColMap[col_tut].Hidden);
        QVERIFY(layout.ColMap[col_notes].Hidden);
        QCOMPARE(layout.VisibleCount(), 13);
    }

    // The second constructor argument is the selected line: 1 picks the 91 kg set. The later call
    // with -1 has no selection.
    void roundWarnsThenRoundsTheChosenRows()
    {
        test::ScopedPrompter prompts;
        TWorkout w = Squats();
        {
            RoundWeightsWindow window(w, 1);
            QCOMPARE(test::UnnamedControls(&window).join(u','), QString());
            QCOMPARE(window.Form().minWeight->currentText(), QStringLiteral("20"));
            QCOMPARE(window.Form().increment->currentText(), QStringLiteral("2.5"));
            QVERIFY(window.Form().kilograms->isChecked() && window.Form().allRows->isChecked());
            Grab(&window, QStringLiteral("round-weights"));

            // An unparsable minimum and then an increment of 0 each show one warning. The dialog
            // stays open and no weight changes.
            window.Form().minWeight->setCurrentText(QStringLiteral("heavy"));
            window.roundButton()->click();
            window.Form().minWeight->setCurrentText(QStringLiteral("20"));
            window.Form().increment->setCurrentText(QStringLiteral("0"));
            window.roundButton()->click();
            QCOMPARE(prompts->shown, (QStringList{QStringLiteral("Please, enter a valid minimal Weight"),
                                                  QStringLiteral("Please, enter a valid minimal Increment")}));
            QCOMPARE(window.result(), int(QDialog::Rejected));
            QCOMPARE(w.SetAt(0)->WWeight.Quant, QStringLiteral("83.7"));

            window.Form().increment->setCurrentText(QStringLiteral("2.5"));
            window.Form().selectedRow->setChecked(true);
            window.roundButton()->click();
            QCOMPARE(window.result(), int(QDialog::Accepted));
            QCOMPARE(w.SetAt(0)->WWeight.Quant, QStringLiteral("83.7"));
            QCOMPARE(w.SetAt(1)->WWeight.Quant, QStringLiteral("90"));
        }

        AnswerNextDialog(QDialogButtonBox::RejectRole);
        QVERIFY(!RoundWeights(nullptr, w, 0));
        QCOMPARE(w.SetAt(0)->WWeight.Quant, QStringLiteral("83.7"));

        AnswerNextDialog(QDialogButtonBox::AcceptRole, [](QDialog *d) {
            // No line selected: only "All rows" is offered.
            QVERIFY(!qobject_cast<RoundWeightsWindow *>(d)->Form().selectedRow->isEnabled());
        });
        QVERIFY(RoundWeights(nullptr, w, -1));
        QCOMPARE(w.SetAt(0)->WWeight.Quant, QStringLiteral("82.5"));
    }
};

QTEST_MAIN(TestGridDialogs)
#include "test_griddialogs.moc"
