/*
 * Builds the colour dialog's body from a grid of swatches and a label naming the current choice,
 * keeps the label in step through the swatches' chosen signal, and on confirm stores the chosen
 * colour as the answer before accepting.
 */
#include "TouchColourDialog.h"

#include "ColourSwatches.h"

#include "platform/ui/Twips.h"

#include <QLabel>
#include <QVBoxLayout>

TouchColourDialog::TouchColourDialog(const ColourRequest &request, QWidget *parent)
    : TouchDialog(parent, request.Title.isEmpty() ? QStringLiteral("ESCOLHER COR") : request.Title,
                  QStringLiteral("CONFIRMAR"))
    , m_swatches(new ColourSwatches(request.Colour, 6, 1.6 * Twips::MinTouchTarget, this))
    , m_name(new QLabel(this))
{
    m_name->setObjectName(QStringLiteral("CorEscolhida"));
    Body()->addWidget(m_swatches, 1);
    Body()->addWidget(m_name);
    auto mostra = [this] { m_name->setText(QStringLiteral("Cor escolhida: ") + m_swatches->ChosenName()); };
    connect(m_swatches, &ColourSwatches::chosen, this, mostra);
    // Run once here so that the label names the starting colour before any touch.
    mostra();
}

void TouchColourDialog::Confirm()
{
    m_answer = {true, m_swatches->Chosen()};
    accept();
}
