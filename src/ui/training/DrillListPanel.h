// The eight filters and the list of exercises shown by the "Dictionary of
// Exercises" and "Select Exercise" windows. Its form is DrillListPanel.ui;
// the list it shows is a TDrillListModel of the window.
#pragma once

#include "core/training/DrillDictModel.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace Ui {
class DrillListPanel;
}

namespace korvane::ui {

class DrillListPanel : public QWidget
{
    Q_OBJECT

public:
    explicit DrillListPanel(QWidget *parent = nullptr);
    ~DrillListPanel() override;

    /** Shows @p model (kept by the window) and fills the list. */
    void SetModel(TDrillListModel *model);
    /** Fills the list again from the model, keeping the selected exercise. */
    void Refresh();
    /** The four user-defined captions from the classifications' current names. */
    void RefreshCaptions();
    void SetPickButtonsVisible(bool visible);

    /** The selected exercise while exactly one line is selected. */
    TDrill *SelectedDrill() const;
    void SelectDrill(int32_t DID);
    /** Puts a picked value into the filter of classification @p CID. */
    void SetClassFilter(int32_t CID, const QString &value);

    QTreeWidget *drills() const;
    /** 0 the name, then the classifications 11, 13, 12, 14 to 17 in screen order. */
    QLineEdit *filter(int index) const;
    QPushButton *pickButton(int32_t CID) const;

Q_SIGNALS:
    void selectionChanged();
    /** Double-click on one line. */
    void activated();
    void pickRequested(int32_t CID);

protected:
    /** Down in a filter field goes on to the list, on its first (or selected) exercise. */
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ReadFilters();

    std::unique_ptr<Ui::DrillListPanel> m_ui;
    TDrillListModel *m_model = nullptr;
};

/** Captions the four user-defined fields and their pick buttons with the classifications' current names. */
void ShowUserClassCaptions(QLabel *const (&labels)[4], QPushButton *const (&picks)[4]);

/** The filter field of classification @p CID in @p filters. */
QString &ClassFilter(TDrillFilters &filters, int32_t CID);

} // namespace korvane::ui
