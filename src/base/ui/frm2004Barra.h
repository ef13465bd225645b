#pragma once

#include <QDialog>
#include <QString>

class QProgressBar;

// A bare progress window: a fixed tool window with one progress bar that the caller drives
// itself. Set myCaption before showing it; a blank one keeps "Processamento de Comissões".
// Centred on its owner when shown.
class frm2004Barra : public QDialog
{
    Q_OBJECT

public:
    explicit frm2004Barra(QWidget *owner = nullptr);

    QString myCaption;
    QProgressBar *barra() const { return m_barra; }

    // The load step (run when first shown; tests may call it earlier).
    void Carregar();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QProgressBar *m_barra;
    bool m_loaded = false;
};
