// The movie's progress window: a bar over the steps of the capture and a
// Cancel button that the capture loop sees at its next step.
#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

class TProgressForm : public QDialog {
public:
    explicit TProgressForm(QWidget* parent);

    QLabel* Image1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* BtnCancel = nullptr;

    std::int32_t MajorStep = 0;
    std::int32_t StepsPerMajor = 0;
    std::int32_t MinorStep = 0;
    bool Cancelled = false;

    void Init(std::int32_t majorCount, std::int32_t stepsPerMajor, const QString& caption);
    // One step, or the start of the next major step; lets pending events run
    // (so that Cancel can be pressed). False once cancelled.
    bool Step(bool nextMajor);
    void BtnCancelClick();

protected:
    // Esc and the title bar's close button cancel, as the button does.
    void reject() override;
};
