/*
 * Edits one exercise in a modal dialog backed by a TDrillEditModel built from the given drill. The
 * constructor copies the model's fields into the form, then records every input in m_opened, so
 * reject can tell whether the user typed anything. Collect copies the form back into the model.
 * The preview and accept both call it first, so they work on the exercise as typed. accept asks
 * the model to save into m_saved and keeps the dialog open on a failed check or a storage error,
 * so Saved holds a result only after an accepted save.
 */
#include "DrillEditor.h"
#include "ui_DrillEditor.h"

#include "ClassValuesWindow.h"
#include "DrillListPanel.h"
#include "core/app/ErrorText.h"
#include "core/reports/MyReports.h"
#include "core/storage/PData.h"
#include "core/storage/VarConsts.h"
#include "core/training/TrainOpt.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"
#include "ui/controls/TypedWork.h"
#include "ui/reports/ReportViewer.h"

#include <QFileInfo>
#include <QPushButton>

namespace korvane::ui {

namespace {
constexpr int HelpTopic = 84;
} // namespace

DrillEditor::DrillEditor(const TDrill &drill, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::DrillEditor>()),
      m_model(drill)
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    // The choices are added before setCurrentIndex below picks one. When the model's Measurement
    // is -1, no item is current and the placeholder text shows.
    m_ui->measurement->addItems(TDrillEditModel::MeasurementChoices());
    m_ui->measurement->setPlaceholderText(QStringLiteral("(not chosen)"));
    RefreshCaptions();

    m_ui->name->setText(m_model.Name);
    m_ui->shorterName->setText(m_model.ShorterName);
    m_ui->muscles->setText(m_model.Muscles);
    m_ui->equipment->setText(m_model.Equipment);
    m_ui->tom->setText(m_model.TOM);
    m_ui->ud1->setText(m_model.UD1);
    m_ui->ud2->setText(m_model.UD2);
    m_ui->ud3->setText(m_model.UD3);
    m_ui->ud4->setText(m_model.UD4);
    m_ui->measurement->setCurrentIndex(m_model.Measurement);
    m_ui->unilateral->setChecked(m_model.Unilateral);
    m_ui->instructions->setPlainText(m_model.Instructions);
    m_ui->image->setText(m_model.URLImage);

    // The name is checked as soon as editing ends, before OK. A failed check shows its message and
    // moves focus to the field the check names.
    connect(m_ui->name, &QLineEdit::editingFinished, this, [this] {
        m_model.Name = m_ui->name->text();
        const TDrillCheck check = m_model.CheckName();
        if (!check.Ok()) {
            Prompts().Warning(this, check.Message);
            Focus(check.Focus);
        }
    });
    // cid is captured by value, so each of the shown classifications' pick buttons opens its own
    // value list.
    for (int32_t cid : DClassesShown)
        connect(pickButton(cid), &QPushButton::clicked, this, [this, cid] { Pick(cid); });
    connect(m_ui->browseButton, &QPushButton::clicked, this, &DrillEditor::BrowseImage);
    connect(m_ui->previewButton, &QPushButton::clicked, this, [this] {
        TMyReport report;
        BuildPreview(report);
        ReportViewer::Show(report, this);
    });
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &DrillEditor::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    m_ui->buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // The snapshot is taken last, after every field has been filled. The setText calls above
    // therefore do not count as typed work when reject compares the inputs.
    m_opened = InputTexts(this);
}

void DrillEditor::reject()
{
    const QString name = m_ui->name->text().trimmed();
    // When the name field is blank, the window title stands in for the name in the question.
    switch (AskAboutTypedWork(this, m_opened, name.isEmpty() ? windowTitle() : name)) {
    case TSaveAnswer::Cancel: return;
    // Save goes through accept, which can still keep the dialog open when the check or the save
    // fails.
    case TSaveAnswer::Save: accept(); return;
    case TSaveAnswer::Discard: QDialog::reject(); return;
    }
}

DrillEditor::~DrillEditor() = default;

QLineEdit *DrillEditor::name() const
{
    return m_ui->name;
}
QLineEdit *DrillEditor::shorterName() const
{
    return m_ui->shorterName;
}
QLineEdit *DrillEditor::classField(int32_t CID) const
{
    QLineEdit *const fields[] = {m_ui->muscles, m_ui->equipment, m_ui->tom, m_ui->ud1,
                                 m_ui->ud2,     m_ui->ud3,       m_ui->ud4};
    // DClassSlot turns the classification ID into an index into this array. The array order must
    // match those slots, and pickButton relies on the same order.
    return fields[DClassSlot(CID)];
}
QPushButton *DrillEditor::pickButton(int32_t CID) const
{
    QPushButton *const buttons[] = {m_ui->musclesPick, m_ui->equipmentPick, m_ui->tomPick, m_ui->ud1Pick,
                                    m_ui->ud2Pick,     m_ui->ud3Pick,       m_ui->ud4Pick};
    return buttons[DClassSlot(CID)];
}
QComboBox *DrillEditor::measurement() const
{
    return m_ui->measurement;
}
QCheckBox *DrillEditor::unilateral() const
{
    return m_ui->unilateral;
}
QPlainTextEdit *DrillEditor::instructions() const
{
    return m_ui->instructions;
}
QLineEdit *DrillEditor::image() const
{
    return m_ui->image;
}
QPushButton *DrillEditor::previewButton() const
{
    return m_ui->previewButton;
}
QPushButton *DrillEditor::browseButton() const
{
    return m_ui->browseButton;
}

void DrillEditor::RefreshCaptions()
{
    ShowUserClassCaptions({m_ui->ud1Label, m_ui->ud2Label, m_ui->ud3Label, m_ui->ud4Label},
                          {m_ui->ud1Pick, m_ui->ud2Pick, m_ui->ud3Pick, m_ui->ud4Pick});
}

void DrillEditor::Pick(int32_t CID)
{
    // A cancelled pick leaves the field as it is. Captions are refreshed for classifications whose
    // names can be edited, whether or not a value came back.
    const std::optional<QString> result = ClassValuesWindow::Pick(CID, this);
    if (result)
        classField(CID)->setText(*result);
    if (DClassNameEditable(CID))
        RefreshCaptions();
}

void DrillEditor::BrowseImage()
{
    // Browsing starts in the folder of the current image path. An empty field passes an empty
    // folder to the prompter.
    const QString folder = m_ui->image->text().isEmpty() ? QString() : QFileInfo(m_ui->image->text()).absolutePath();
    const QString file =
        Prompts().OpenFileName(this, QStringLiteral("Assign image to an exercise"), folder,
                               QStringLiteral("Images (*.gif *.bmp *.jpg *.jpeg *.png);;All files (*)"));
    // An empty file name means the user cancelled, so the field keeps its path.
    if (!file.isEmpty())
        m_ui->image->setText(file);
}

void DrillEditor::Collect()
{
    m_model.Name = m_ui->name->text();
    m_model.ShorterName = m_ui->shorterName->text();
    m_model.Muscles = m_ui->muscles->text();
    m_model.Equipment = m_ui->equipment->text();
    m_model.TOM = m_ui->tom->text();
    m_model.UD1 = m_ui->ud1->text();
    m_model.UD2 = m_ui->ud2->text();
    m_model.UD3 = m_ui->ud3->text();
    m_model.UD4 = m_ui->ud4->text();
    // currentIndex is -1 while no measurement is chosen, and that value is stored as is.
    m_model.Measurement = m_ui->measurement->currentIndex();
    m_model.Unilateral = m_ui->unilateral->isChecked();
    m_model.Instructions = m_ui->instructions->toPlainText();
    m_model.URLImage = m_ui->image->text();
}

void DrillEditor::Focus(TDrillField field)
{
    // Only the name and the measurement have focus targets. A check that names any other field
    // leaves focus where it is.
    if (field == dfName)
        m_ui->name->setFocus();
    else if (field == dfMeasurement)
        m_ui->measurement->setFocus();
}

void DrillEditor::BuildPreview(TMyReport &report)
{
    Collect();
    // Training options are loaded only while dated records are open.
    if (DatedRecordsOpen())
        LoadTrainOptions();
    // The report is built from Result(), the model's exercise after Collect. The preview therefore
    // shows unsaved edits and writes nothing.
    BuildDrillInfoReport(report, m_model.Result());
    report.Finish();
}

void DrillEditor::accept()
{
    Collect();
    try {
        // Save reports rule failures through the returned check and storage failures by throwing
        // EKorvaneError. Both paths return before QDialog::accept, so the dialog stays open with
        // the typed input intact.
        const TDrillCheck check = m_model.Save(m_saved);
        if (!check.Ok()) {
            Prompts().Warning(this, check.Message);
            Focus(check.Focus);
            return;
        }
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("The exercise could not be saved."), error));
        return;
    }
    QDialog::accept();
}

} // namespace korvane::ui
