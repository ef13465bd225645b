#pragma once

#include <QDate>
#include <QDialog>
#include <QRectF>

class QCalendarWidget;
class QLabel;
class TouchButton;

// The month calendar: a month view (`VerMes`) with large buttons for the previous and the
// next month laid over the ends of its title row, OK and cancel. The caller sets CurrentDate,
// shows the dialog (OpenForm, or exec() of its own), then reads bOk and, when it is true,
// CurrentDate. The dialog only hides itself, so one instance can be reused; any way of
// closing other than OK (Escape, the window closing) counts as cancel.
// User-interface thread only.
class frmVerMes : public QDialog
{
    Q_OBJECT

public:
    explicit frmVerMes(QWidget *parent = nullptr);

    QDate CurrentDate;
    bool bOk = false;
    bool Fundo = false; // set by some callers before opening; the dialog does not read it

    // Places the dialog in the main window (over the owner while there is none), shows
    // CurrentDate and runs the dialog modally over `Dono`; returns when it hides.
    void OpenForm(QWidget *Dono);

    // The calendar shows CurrentDate (an invalid date leaves the calendar's date as it is).
    void MostraData();

    // A date one month on (+1) or back (-1): the same day when the target month has it,
    // else that month's last day; across a year end the year follows. A target outside
    // [minimum, maximum] leaves the date as it was.
    static QDate StepMonth(const QDate &date, int direction, const QDate &minimum = QDate(),
                           const QDate &maximum = QDate());

    // Design positions and sizes, twips.
    static constexpr double ClientWidth = 6060;
    static constexpr double ClientHeight = 5895;
    static QRectF VerMesRect() { return {120, 150, 5775, 4770}; }
    static QRectF BtMesRect(int index) { return index == 0 ? QRectF(180, 210, 975, 885) : QRectF(4890, 210, 975, 885); }
    static QRectF OkButtonRect() { return {120, 4950, 3105, 825}; }
    static QRectF CancelButtonRect() { return {3240, 4950, 2655, 825}; }

    QCalendarWidget *VerMes() const { return m_verMes; }
    TouchButton *BtMes(int index) const { return m_btMes[index == 0 ? 0 : 1]; }
    TouchButton *OkButton() const { return m_ok; }
    TouchButton *CancelButton() const { return m_cancel; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Step(int direction);

    QLabel *m_fundo;
    QCalendarWidget *m_verMes;
    TouchButton *m_btMes[2];
    TouchButton *m_ok;
    TouchButton *m_cancel;
};
