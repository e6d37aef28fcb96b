// "Import from another tracker": choose a file another tracker exported, see
// the format recognised, what will be imported and the rows left out with
// their reasons, choose the unit where the file names none, and import. Its
// form is TrackerImportWindow.ui; its state and rules are TTrackerImportModel.
#pragma once

#include "core/import/TrackerImportModel.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace Ui {
class TrackerImportWindow;
}

namespace korvane::ui {

class TrackerImportWindow : public QDialog
{
    Q_OBJECT

public:
    explicit TrackerImportWindow(QWidget *parent = nullptr);
    ~TrackerImportWindow() override;

    QPushButton *browseButton() const;
    QPushButton *importButton() const { return m_import; }
    QComboBox *unit() const;
    QLabel *formatValue() const;
    QLabel *summary() const;
    QTreeWidget *preview() const;
    QTreeWidget *skipped() const;

private:
    void Browse();
    void UnitChosen();
    void Import();
    /** Shows the model's state. */
    void Show();

    std::unique_ptr<Ui::TrackerImportWindow> m_ui;
    TTrackerImportModel m_model;
    QPushButton *m_import = nullptr;
};

} // namespace korvane::ui
