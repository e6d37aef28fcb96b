// The "Exercise Editor...": the fields of one exercise, its checks, the
// exercise information preview and the save on OK. Its form is
// DrillEditor.ui; its state and rules are TDrillEditModel.
#pragma once

#include "core/training/DrillDictModel.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Ui {
class DrillEditor;
}

namespace korvane {
class TMyReport;
}

namespace korvane::ui {

class DrillEditor : public QDialog
{
    Q_OBJECT

public:
    /** Edits @p drill (a copy): ID -1 stands for a new exercise. */
    explicit DrillEditor(const TDrill &drill, QWidget *parent = nullptr);
    ~DrillEditor() override;

    /** The exercise as saved, after OK. */
    const TDrill &Saved() const { return m_saved; }

    QLineEdit *name() const;
    QLineEdit *shorterName() const;
    /** The field of classification @p CID (11 to 17). */
    QLineEdit *classField(int32_t CID) const;
    QPushButton *pickButton(int32_t CID) const;
    QComboBox *measurement() const;
    QCheckBox *unilateral() const;
    QPlainTextEdit *instructions() const;
    QLineEdit *image() const;
    QPushButton *previewButton() const;
    QPushButton *browseButton() const;

    /** The information page of the exercise as typed. */
    void BuildPreview(TMyReport &report);
    void accept() override;
    /** Escape or the close button: typed changes are offered for saving first. */
    void reject() override;

private:
    void Collect();
    void Focus(TDrillField field);
    void RefreshCaptions();
    void Pick(int32_t CID);
    void BrowseImage();

    std::unique_ptr<Ui::DrillEditor> m_ui;
    TDrillEditModel m_model;
    TDrill m_saved;
    /** The inputs as the editor opened. */
    QStringList m_opened;
};

} // namespace korvane::ui
