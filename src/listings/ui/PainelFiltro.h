#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class FiltroListagem;
class QLabel;
class QLineEdit;

// Where prompt n (1-based) stands in the prompt area, in twips: odd prompts open a row at
// the left, even ones take the right half of it. Rows are as tall as a gloved finger needs
// (never less than 9 mm at the touch scale), so a long list scrolls instead of being cut.
struct PosicaoPrompt
{
    QRectF etiqueta;
    QRectF controlo;
};
PosicaoPrompt DisporPrompt(qint16 n, double larguraEtiqueta);
// The height of a prompt row in twips.
double AlturaLinhaPrompt();

// The touch prompts of a listing: a label and an input per prompt of a FiltroListagem
// (date, text, number or list; a label alone for other letters), filled with the
// prompt's default and writing every change back into it at once, so that the owner can
// build the final SQL whenever it likes. Tapping a date asks for a day through the
// Prompter (month calendar), tapping a number asks for it on the numeric keypad, tapping a
// text tells the owner (TextoTocado), which offers a keyboard; lists are chosen. "LISTAGEM SEM PARÂMETROS" stands in the area when there is no prompt.
//
// The focus order holds the prompts' inputs and the controls the owner appends after them
// (the run window's printer list, emission date and connection time); the previous/next
// moves wrap at both ends. The FiltroListagem must outlive the panel; UI thread only.
class PainelFiltro : public QWidget
{
    Q_OBJECT

public:
    explicit PainelFiltro(FiltroListagem &filtro, QWidget *parent = nullptr);

    // The input of prompt n, null for a prompt without one.
    QWidget *ControloPrompt(qint16 n) const;
    QLabel *EtiquetaPrompt(qint16 n) const;
    // Appends a control of the owner to the focus order.
    void AcrescentarFoco(QWidget *controlo);
    qint16 TamanhoFoco() const { return qint16(m_foco.size()); }
    // The focus position (1-based), 0 until an input of the order received the focus.
    qint16 PosicaoFoco() const { return m_posicao; }
    void FocoAnterior();
    void FocoSeguinte();
    // Gives the focus back to the current entry; false when no entry has had it yet.
    bool FocoActual();
    // Sends Up or Down to the focused input: a date steps a day, a list moves its choice.
    void EnviarTecla(int tecla);
    // Shows the answers of the FiltroListagem again (after the owner changed them).
    void Atualizar();

signals:
    // A finger touched a text prompt: the owner brings up a keyboard that types into it.
    void TextoTocado(QLineEdit *campo);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void criar();
    void focar(qint16 posicao);
    void perguntarData(qint16 n);
    void perguntarNumero(qint16 n);

    FiltroListagem &m_filtro;
    QWidget *m_area = nullptr;
    QLabel *m_semParametros = nullptr;
    QList<QLabel *> m_etiquetas;
    QList<QPointer<QWidget>> m_foco; // entry n-1 is position n; a prompt without input is null
    qint16 m_posicao = 0;
};
