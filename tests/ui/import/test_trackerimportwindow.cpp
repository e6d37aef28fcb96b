// "Import from another tracker" driven as a user would: a file chosen, the
// unit it does not name, the preview and the rows left out, the import, and
// a file that cannot be imported.
#include "ScriptedPrompter.h"
#include "UserFixture.h"

#include "core/energy/WeightStat.h"
#include "core/storage/DayNumber.h"
#include "ui/import/TrackerImportWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

// Each slot writes its CSV into m_files and answers the file chooser with that path through the
// scripted prompter.
class TestTrackerImportWindow : public QObject
{
    Q_OBJECT

private:
    test::UserFixture m_user;
    // A temporary folder that QTemporaryDir removes when the test object is destroyed.
    QTemporaryDir m_files;

    // Returns the full path of the written file. If the file cannot be opened, it returns an empty
    // string.
    QString Write(const QString &name, const QByteArray &bytes)
    {
        QFile f(m_files.filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes);
        return f.fileName();
    }

    // The texts of row i across every column of the list, left to right.
    static QStringList Row(QTreeWidget *list, int i)
    {
        QStringList texts;
        for (int c = 0; c < list->columnCount(); ++c)
            texts << list->topLevelItem(i)->text(c);
        return texts;
    }

private Q_SLOTS:
    // The user's span runs from 1 Mar to 15 Jun 2025, so 2025-03-10 is inside it and 2025-06-20
    // lies after today.
    void init() { m_user.SetUp(QDate(2025, 3, 1), QDate(2025, 6, 15), 82); }
    void cleanup() { m_user.TearDown(); }

    void chooseUnitPreviewAndImport()
    {
        const QString file = Write(QStringLiteral("Measurement-Summary.csv"),
                                   "Date,Weight\n2025-03-10,176\n2025-03-11,\n2025-06-20,180\n");
        test::ScopedPrompter prompts;
        // The next open-file question is answered with this path.
        prompts->fileNames = {file};
        TrackerImportWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Import from another tracker"));
        QCOMPARE(QApplication::focusWidget(), w.browseButton());
        QVERIFY(!w.importButton()->isEnabled());
        QCOMPARE(test::UnnamedControls(&w), QStringList());
        test::MaybeGrab(&w, QStringLiteral("trackerimport-empty"));

        // Space on the focused browse button chooses the file. The format is recognised, but the
        // unit is left for the user.
        QTest::keyClick(w.browseButton(), Qt::Key_Space);
        QCOMPARE(w.formatValue()->text(), QStringLiteral("MyFitnessPal measurement summary"));
        QVERIFY(w.unit()->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w.unit());
        QVERIFY(!w.importButton()->isEnabled());
        QCOMPARE(w.summary()->text(),
                 QStringLiteral("The file does not say whether its weights are kg or lb: choose the unit."));

        // From the keyboard: the unit list's second item, pounds.
        w.unit()->setCurrentIndex(1);
        Q_EMIT w.unit()->activated(1);
        // Index 1 is pounds, and the 176 lb row is previewed and later stored as 80 kg. The last
        // column, 2, is the row's line in the file.
        QCOMPARE(w.summary()->text(), QStringLiteral("1 weigh-in to import, 0 already imported, 2 rows left out."));
        QCOMPARE(w.preview()->topLevelItemCount(), 1);
        QCOMPARE(Row(w.preview(), 0), (QStringList{QStringLiteral("10 Mar 2025"), QStringLiteral("80 kg"),
                                                   QStringLiteral("not reported"), QStringLiteral("2")}));
        QCOMPARE(w.skipped()->topLevelItemCount(), 2);
        QCOMPARE(Row(w.skipped(), 1), (QStringList{QStringLiteral("4"), QStringLiteral("the date lies after today")}));
        QVERIFY(w.importButton()->isEnabled());
        QVERIFY(w.importButton()->isDefault());
        QCOMPARE(test::UnnamedControls(&w), QStringList());
        test::MaybeGrab(&w, QStringLiteral("trackerimport-preview"));
        w.resize(1280, 800);
        test::MaybeGrab(&w, QStringLiteral("trackerimport-1280x800"));

        // Space on the default import button imports the one previewed weigh-in.
        QTest::keyClick(w.importButton(), Qt::Key_Space);
        QCOMPARE(prompts->shown.last(), QStringLiteral("Imported 1 weigh-in from Measurement-Summary.csv."));
        QCOMPARE(CopyWeighIns().size(), 2);
        QCOMPARE(CopyWeighIns().last().Weight, 80.0);
        // Nothing is left to import: the same file finds its row present.
        QVERIFY(!w.importButton()->isEnabled());
        QCOMPARE(w.summary()->text(), QStringLiteral("0 weigh-ins to import, 1 already imported, 2 rows left out."));
    }

    void aFileThatCannotBeImportedIsNamedWithItsLine()
    {
        const QString file = Write(QStringLiteral("weight.csv"), "Date,\"Weight (kg)\"\n\"2025-03-10,80\n");
        test::ScopedPrompter prompts;
        prompts->fileNames = {file};
        TrackerImportWindow w;
        w.show();
        QTest::keyClick(w.browseButton(), Qt::Key_Space);
        QCOMPARE(prompts->shown.last(),
                 QStringLiteral("weight.csv, line 2: a quoted field starts here and is never closed: the file looks "
                                "cut short"));
        // A refused file leaves import disabled and the format empty. The store still holds only
        // the fixture's weigh-in.
        QVERIFY(!w.importButton()->isEnabled());
        QCOMPARE(w.formatValue()->text(), QString());
        QCOMPARE(CopyWeighIns().size(), 1);
    }
};

QTEST_MAIN(TestTrackerImportWindow)
#include "test_trackerimportwindow.moc"
