/*
 * Exports foods, a recipe and a workout template from one data folder into a password-protected
 * package, then imports them through ImportExportWindow into a second folder. Afterwards it reads
 * the second folder's stores back as they are read at start-up. The food tree, user foods store,
 * drill database and templates are global, so ReleaseDictionaries runs between installations and
 * in cleanup, and SetDataFolder switches the folder the stores use. Password dialogs are answered
 * by timers armed before the click that opens them. The last part covers error paths: a long file
 * name, a file that is no package, and a package that demands a newer format.
 */
#include "ScriptedPrompter.h"

#include "core/app/DataFolder.h"
#include "core/nutrition/FoodDB.h"
#include "core/nutrition/RecipeDB.h"
#include "core/nutrition/UserFoods.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"
#include "core/training/DrillDB.h"
#include "core/training/TrainDB.h"
#include "ui/reports/ImportExportWindow.h"
#include "ui/reports/PackagePasswordDialog.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

namespace {

/** The rows of a list as "name|type". */
QStringList Rows(QTreeWidget *list)
{
    // Joining name and type into one string lets a whole list be compared with a single
    // QStringList.
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(1);
    return rows;
}

/**
 * Answers the password windows that open next, one password each, in order:
 * types it and presses Enter. @p titles collects their captions.
 */
void AnswerPasswords(QStringList passwords, QStringList *titles)
{
    // The lambda polls every 10 ms. If no password dialog is up yet, or the one shown has already
    // been answered, it re-arms itself with the same passwords, so no dialog is typed into twice.
    // The list is copied into the lambda and consumed with takeFirst, one password per dialog.
    QTimer::singleShot(10, [passwords, titles]() mutable {
        auto *dialog = qobject_cast<PackagePasswordDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->property("answered").toBool()) {
            AnswerPasswords(passwords, titles); // the next one is not open yet
            return;
        }
        dialog->setProperty("answered", true);
        *titles << dialog->windowTitle();
        // Any unnamed controls are added to the titles, so the caller's title comparison fails if
        // the dialog has any.
        if (!test::UnnamedControls(dialog).isEmpty())
            *titles << QStringLiteral("unnamed: ") + test::UnnamedControls(dialog).join(u',');
        QTest::keyClicks(dialog->password(), passwords.takeFirst());
        test::MaybeGrab(dialog, QStringLiteral("importexport-password"));
        QTest::keyClick(dialog->password(), Qt::Key_Return);
        // The timer is re-armed only while passwords remain, so a single-password call stops after
        // one dialog.
        if (!passwords.isEmpty())
            AnswerPasswords(passwords, titles);
    });
}

void InstallFoods()
{
    // The fresh tree has a plain fruit category plus the user foods and recipes categories, which
    // UserFoodsCategory and RecipesCategory look up.
    auto tree = std::make_unique<TFoodTree>();
    tree->AddCategory(QStringLiteral("Fruits"));
    tree->AddCategory(UserFoodsCategoryName());
    tree->AddCategory(RecipesCategoryName());
    SetFoodTree(std::move(tree));
}

void ReleaseDictionaries()
{
    // Every global store is emptied so that the next installation or test starts with nothing
    // loaded. The in-memory drill and template lists are freed before their databases are closed.
    SetFoodTree(nullptr);
    CloseUserFoodsStore();
    FreeDrillDB();
    CloseDrillDB();
    FreeTemplates();
    CloseTemplateDB();
}

} // namespace

class TestImportExportWindow : public QObject
{
    Q_OBJECT

private:
    // The temporary directory holds both installation folders, the package and the test files, and
    // is removed together with the test object.
    QTemporaryDir m_dir;

    // mkpath also succeeds when the folder already exists, so asking for a folder twice returns
    // the same path.
    QString Folder(const char *name) const
    {
        const QString folder = m_dir.filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        return folder;
    }

private Q_SLOTS:
    void cleanup()
    {
        ReleaseDictionaries();
        // The empty folder is set only after the stores are released.
        SetDataFolder(QString());
    }

    void twoFoodsARecipeAndATemplateTravelInAProtectedPackage()
    {
        // The first installation: two foods, a recipe of one of them and a
        // template using one exercise.
        SetDataFolder(Folder("first"));
        InstallFoods();
        for (const char *name : {"Oat bar", "Rice cake"}) {
            // Each food is both saved to the user food store and appended to the tree, since the
            // export list shows the tree's user foods.
            auto food = std::make_unique<TUserFood>(QString::fromLatin1(name));
            food->Energy = 400;
            SaveUserFood(*food);
            FoodTree()->UserFoodsCategory()->FList.push_back(std::move(food));
        }
        {
            // The recipe work object goes out of scope right after Save, which stores the
            // directions text given to it.
            auto porridge = TRecipeWork::New();
            porridge->Recipe().Name = QStringLiteral("Oat porridge");
            porridge->AddIngredient(NewPortionOf(*FoodTree()->UserFoodsCategory()->FList[0]));
            porridge->Save(QStringLiteral("Simmer for five minutes."));
        }
        TDrill bench;
        bench.Name = QStringLiteral("Bench Press");
        bench.DrillTDM = tdmWeight;
        SaveDrill(bench);
        AddDrillToLists(std::make_unique<TDrill>(bench));
        TWorkout push;
        push.Name = QStringLiteral("Push day");
        auto line = std::make_unique<TDrillSet>();
        // The template line refers to the drill by the DID read after SaveDrill. The second
        // installation must resolve this ID to the same drill.
        line->WDrillID = bench.DID;
        line->WSets = 3;
        line->WReps = QStringLiteral("8");
        push.WSets.push_back(std::move(line));
        SaveTemplate(push);
        // The path has no extension; the window adds ".KVP" when it creates the package.
        const QString package = m_dir.filePath(QStringLiteral("share"));

        {
            test::ScopedPrompter prompts;
            ImportExportWindow window;
            window.show();
            QCOMPARE(window.windowTitle(), QStringLiteral("Import/Export ..."));
            QCOMPARE(test::UnnamedControls(&window).join(u','), QString());
            // The default export tab lists only the user foods. Export, password and import-all
            // stay disabled until a package is open and items are selected.
            QCOMPARE(Rows(window.exportList()),
                     (QStringList{QStringLiteral("Oat bar|Food Item"), QStringLiteral("Rice cake|Food Item")}));
            QVERIFY(!window.exportButton()->isEnabled());
            QVERIFY(!window.passwordButton()->isEnabled());
            QVERIFY(!window.importAllButton()->isEnabled());

            // Exporting before a package is open.
            window.selectAllButton()->click();
            QVERIFY(window.exportButton()->isEnabled());
            // With items selected but no package open, Export only shows a prompt.
            window.exportButton()->click();
            QCOMPARE(prompts->shown.last(),
                     QStringLiteral("You need to create a new import/export file, or open an existing one before "
                                    "exporting items!"));

            // A new package (the extension is added), protected by a password.
            prompts->fileNames.push_back(package);
            window.openButton()->click();
            QCOMPARE(prompts->shown.last(), QStringLiteral("Create/Open existing Import/Export Korvane Package"));
            QCOMPARE(window.fileName()->text(), QStringLiteral("share.KVP"));
            QVERIFY(window.passwordButton()->isEnabled());
            // The two sides start level, also with a file open.
            const auto top = [&window](QWidget *w) { return w->mapTo(&window, QPoint()).y(); };
            QCOMPARE(top(window.packageFilter()), top(window.exportFilter()));
            QCOMPARE(top(window.packageList()), top(window.exportList()));
            QStringList titles;
            // This is armed before the click because the password dialog opens modally inside it.
            AnswerPasswords({QStringLiteral("s3cret")}, &titles);
            window.passwordButton()->click();
            QCOMPARE(titles, QStringList{QStringLiteral("Set New Password...")});

            // The filter narrows the list; the two foods go, then the template.
            QTest::keyClicks(window.exportFilter(), QStringLiteral("rice"));
            QCOMPARE(Rows(window.exportList()), QStringList{QStringLiteral("Rice cake|Food Item")});
            window.exportFilter()->clear();
            window.selectAllButton()->click();
            window.exportButton()->click();
            QCOMPARE(prompts->shown.last(), QStringLiteral("2 item(s) exported successfully"));
            // A successful export clears the selection.
            QVERIFY(window.exportList()->selectedItems().isEmpty());
            // Going by the rows compared, tab index 1 lists the recipe and index 5 the template.
            window.exportTabs()->setCurrentIndex(1);
            QCOMPARE(Rows(window.exportList()), QStringList{QStringLiteral("Oat porridge|Recipe")});
            window.selectAllButton()->click();
            window.exportButton()->click();
            QCOMPARE(prompts->shown.last(), QStringLiteral("1 item(s) exported successfully"));
            window.exportTabs()->setCurrentIndex(5);
            QCOMPARE(Rows(window.exportList()), QStringList{QStringLiteral("Push day|Workout Template")});
            window.exportList()->topLevelItem(0)->setSelected(true);
            window.exportButton()->click();
            QCOMPARE(prompts->shown.last(), QStringLiteral("1 item(s) exported successfully"));
            // The package's default tab lists all 4 items in the order they were exported.
            QCOMPARE(Rows(window.packageList()),
                     (QStringList{QStringLiteral("Oat bar|Food Item"), QStringLiteral("Rice cake|Food Item"),
                                  QStringLiteral("Oat porridge|Recipe"), QStringLiteral("Push day|Workout Template")}));
            test::MaybeGrab(&window, QStringLiteral("importexport-default"));
            window.resize(1280, 800);
            test::MaybeGrab(&window, QStringLiteral("importexport-1280x800"));
            // OK closes the window and with it the package.
            window.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        }
        QVERIFY(QFile::exists(package + QStringLiteral(".KVP")));

        // The second installation knows none of them.
        ReleaseDictionaries();
        SetDataFolder(Folder("second"));
        InstallFoods();
        {
            test::ScopedPrompter prompts;
            ImportExportWindow window;
            window.show();
            QCOMPARE(window.exportList()->topLevelItemCount(), 0);

            prompts->fileNames.push_back(package + QStringLiteral(".KVP"));
            QStringList titles;
            // The first password is wrong, so a bad-password prompt appears and the dialog is
            // shown again; the second password opens the package with its 4 items.
            AnswerPasswords({QStringLiteral("secret"), QStringLiteral("s3cret")}, &titles);
            window.openButton()->click();
            QCOMPARE(titles,
                     (QStringList{QStringLiteral("Please, enter password"), QStringLiteral("Please, enter password")}));
            QVERIFY(prompts->shown.contains(QStringLiteral("Bad password, please try again or cancel action!")));
            QCOMPARE(window.packageList()->topLevelItemCount(), 4);
            window.packageTabs()->setCurrentIndex(1); // "Foods"
            QCOMPARE(window.packageList()->topLevelItemCount(), 2);
            window.packageTabs()->setCurrentIndex(0);
            // Import All needs only an open package, while Import Selected waits for a selection.
            QVERIFY(window.importAllButton()->isEnabled());
            QVERIFY(!window.importSelectedButton()->isEnabled());

            window.importAllButton()->click();
            QCOMPARE(prompts->shown.last(), QStringLiteral("4 item(s) imported successfully"));
            // After importing, the export list shows the two foods, so they entered this
            // installation's tree.
            QCOMPARE(Rows(window.exportList()),
                     (QStringList{QStringLiteral("Oat bar|Food Item"), QStringLiteral("Rice cake|Food Item")}));
            QCOMPARE(Templates().size(), size_t(1));
            {
                // The imported template's drill ID resolves to "Bench Press", so the drill was
                // imported along with the template.
                const TDrillSet *imported = Templates()[0].SetAt(0);
                QVERIFY(imported);
                const TDrill *drill = FindDrill(imported->WDrillID);
                QVERIFY(drill);
                QCOMPARE(drill->Name, QStringLiteral("Bench Press"));
            }

            // Importing a food again asks first; "No" keeps the list as it is.
            window.packageList()->topLevelItem(0)->setSelected(true);
            prompts->answers.push_back(Prompter::Answer::No);
            window.importSelectedButton()->click();
            // Importing an item that already exists asks first; No skips it, and the import ends
            // with "No items imported".
            QCOMPARE(
                prompts->shown.mid(prompts->shown.size() - 2),
                (QStringList{QStringLiteral("Import Item \"Oat bar\" already exists. Do you want to import it now?"),
                             QStringLiteral("No items imported")}));

            // Deleting items from the file.
            window.packageList()->topLevelItem(0)->setSelected(true);
            QVERIFY(window.deleteButton()->isEnabled());
            prompts->answers.push_back(Prompter::Answer::Yes);
            // Delete asks for confirmation; Yes removes the item from the package, leaving 3.
            window.deleteButton()->click();
            QCOMPARE(prompts->shown.last(), QStringLiteral("Do you really want to delete the selected item(s)?"));
            QCOMPARE(window.packageList()->topLevelItemCount(), 3);
            window.reject();
        }

        // The second installation's own files hold them: read back as its
        // food list, recipe book and template screen read them at start-up.
        ReleaseDictionaries();
        // Everything is reloaded from the second folder's files, so these checks see what the
        // import wrote to disk and not what stayed in memory.
        InstallFoods();
        LoadUserFoods(*FoodTree()->UserFoodsCategory());
        LoadRecipes();
        LoadDrillDB();
        LoadTemplates();
        {
            QStringList foods;
            for (const auto &food : FoodTree()->UserFoodsCategory()->FList)
                foods << food->Name;
            QCOMPARE(foods, (QStringList{QStringLiteral("Oat bar"), QStringLiteral("Rice cake")}));
            const TFoodList *recipes = RecipesCategory();
            QVERIFY(recipes);
            QCOMPARE(recipes->FList.size(), size_t(1));
            QCOMPARE(recipes->FList[0]->Name, QStringLiteral("Oat porridge"));
            QVERIFY(recipes->FList[0]->Recepta);
            QCOMPARE(recipes->FList[0]->Recepta->Description, QStringLiteral("Simmer for five minutes."));
            QCOMPARE(Templates().size(), size_t(1));
            QCOMPARE(Templates()[0].Name, QStringLiteral("Push day"));
            const TDrill *drill = FindDrill(Templates()[0].SetAt(0)->WDrillID);
            QVERIFY(drill);
            QCOMPARE(drill->Name, QStringLiteral("Bench Press"));
        }

        // A file that is no package.
        {
            test::ScopedPrompter prompts;
            // The text file ends in ".KVP" but holds no package data.
            const QString text = m_dir.filePath(QStringLiteral("notes.KVP"));
            QFile file(text);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("These are notes, not a package of any kind.");
            file.close();
            ImportExportWindow window;
            window.show();
            // A long file name is cut in the middle; the window keeps its width.
            const int width = window.width();
            // A name of 120 characters is shortened with an ellipsis in the label, keeps its
            // extension, carries the full path as tooltip, and does not widen the window.
            const QString longName = m_dir.filePath(QString(120, u'x') + QStringLiteral(".KVP"));
            prompts->fileNames.push_back(longName);
            window.openButton()->click();
            QCOMPARE(window.width(), width);
            QVERIFY(window.fileName()->text().contains(QChar(0x2026)));
            QVERIFY(window.fileName()->text().endsWith(QStringLiteral(".KVP")));
            QCOMPARE(window.fileName()->toolTip(), longName);
            prompts->fileNames.push_back(text);
            // Opening the text file fails with a prompt, and the password button stays disabled,
            // so no package was left open.
            window.openButton()->click();
            QCOMPARE(prompts->shown.last(), QStringLiteral("Korvane could not open the selected file."));
            QVERIFY(!window.passwordButton()->isEnabled());

            // A package of a later format level.
            const QString newer = m_dir.filePath(QStringLiteral("newer.KVP"));
            {
                // The package is built by hand: a header node with a REQ attribute of 2, saved
                // under the package header ID and committed to disk.
                XMLDB db(newer, PackageSubSign);
                auto header = std::make_unique<XMLNode>(QStringLiteral("IEKVP"));
                header->AddAttrI(QStringLiteral("REQ"), 2);
                db.Save(std::move(header), PackageHeaderID, DataPassString(), PackageHeaderDate);
                db.Commit();
            }
            prompts->fileNames.push_back(newer);
            window.openButton()->click();
            // The window rejects the package for its required format and lists no items from it.
            QCOMPARE(prompts->shown.last(),
                     QStringLiteral("This import/export package requires a newer version of Korvane!"));
            QCOMPARE(window.packageList()->topLevelItemCount(), 0);
        }
    }
};

// QTEST_MAIN creates the application and runs the slots. The moc include serves the Q_OBJECT class
// declared in this file.
QTEST_MAIN(TestImportExportWindow)
#include "test_importexportwindow.moc"
