// The "Import/Export ..." window: the user's items of one kind on the left,
// the open package's items on the right, and the commands that export,
// import and delete items, open packages and set their password. Its form
// is ImportExportWindow.ui; its state and rules are TImportExportModel.
#pragma once

#include "core/reports/ImportExportModel.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTreeWidget;

namespace Ui {
class ImportExportWindow;
}

namespace korvane::ui {

class ImportExportWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ImportExportWindow(QWidget *parent = nullptr);
    ~ImportExportWindow() override;

    QTabBar *exportTabs() const;
    QLineEdit *exportFilter() const;
    QTreeWidget *exportList() const;
    QPushButton *selectAllButton() const;
    QPushButton *unselectAllButton() const;
    QPushButton *exportButton() const;
    QPushButton *openButton() const;
    QPushButton *passwordButton() const;
    QLabel *fileName() const;
    QLineEdit *packageFilter() const;
    QTreeWidget *packageList() const;
    QTabBar *packageTabs() const;
    QPushButton *importAllButton() const;
    QPushButton *importSelectedButton() const;
    QPushButton *deleteButton() const;

    /** "New/Open Import Export File": asks for a file, opens it (asking for its password) and lists its items. */
    void OpenFile();
    /** "Set File Password...". */
    void SetFilePassword();
    /** "Export SELECTED Items -->". */
    void ExportSelected();
    /** "<-- Import ALL items" and "<-- Import SELECTED items". */
    void ImportItems(bool all);
    /** "Delete items from file". */
    void DeleteSelected();

    /** Closing the window closes the package (committing it). */
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    /** The open package's file name, cut to the room its label has. */
    void ShowFileName();
    void FillExportList();
    void FillPackageList();
    void UpdateButtons();
    /** The package positions of the listed items: every one, or the selected ones. */
    QList<int> PackageIndexes(bool all) const;

    std::unique_ptr<Ui::ImportExportWindow> m_ui;
    TImportExportModel m_model;
};

} // namespace korvane::ui
