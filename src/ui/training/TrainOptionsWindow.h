// "Training Options": full or shorter exercise names, and exercise
// information on workout print-outs. Its form is TrainOptionsWindow.ui; its
// state is TTrainOptionsModel.
#pragma once

#include "core/training/ColumnModels.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TrainOptionsWindow;
}

namespace korvane::ui {

class TrainOptionsWindow : public QDialog
{
    Q_OBJECT

public:
    explicit TrainOptionsWindow(QWidget *parent = nullptr);
    ~TrainOptionsWindow() override;

    Ui::TrainOptionsWindow &Form() const { return *m_ui; }
    void accept() override;

private:
    std::unique_ptr<Ui::TrainOptionsWindow> m_ui;
    TTrainOptionsModel m_model;
};

} // namespace korvane::ui
