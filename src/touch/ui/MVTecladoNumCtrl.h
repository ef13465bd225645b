#pragma once

#include "touch/NumericKeypadLayout.h"
#include "touch/ui/KeySkins.h"

#include <QFrame>
#include <QString>

#include <array>

class QSettings;
class TouchButton;

// The touch keypad for numbers: digits, decimal point, backspace and a tall Enter key, with
// an optional command row (Esc, Anula, Executa) and an optional operator column. It never
// writes into a field: every touch raises exactly one signal and the host decides what it
// means. The keypad sizes itself to the keys shown (NumericKeypadLayout); a host cannot give
// it any other size. Colours are stored 32-bit values (&H00BBGGRR or &H800000nn).
//
// The class styles `Letra` (character keys) and `Especial` (special keys) hold the colours,
// fonts and shadow settings of the key classes; only the colours reach the keys, in the skin
// pass. The caption font of every key is the keypad's own font (QWidget::font).
// Every property setter emits PropertyChanged with the property's name when the value
// changes. A handler that throws ends that touch quietly: the keypad stays usable.
// User-interface thread only.
class MVTecladoNumCtrl : public QFrame
{
    Q_OBJECT

public:
    explicit MVTecladoNumCtrl(QWidget *parent = nullptr);

    // Defaults of a keypad created without stored settings.
    static constexpr qint32 DefaultBackColor = OleColor::ButtonFace;
    static constexpr qint32 DefaultLetraFundo = OleColor::Rgb(255, 255, 255);
    static constexpr qint32 DefaultLetraCor = OleColor::Rgb(255, 255, 255);
    static constexpr qint32 DefaultEspecialFundo = OleColor::Rgb(128, 128, 128);
    static QString DefaultTextoAnula() { return QStringLiteral("Anular"); }
    static QString DefaultTextoExecuta() { return QStringLiteral("Executar"); }

    qint32 BackColor() const { return m_backColor; }
    void setBackColor(qint32 color);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    QString TextoExecuta() const { return m_textoExecuta; }
    void setTextoExecuta(const QString &text);
    QString TextoAnula() const { return m_textoAnula; }
    void setTextoAnula(const QString &text);
    bool Escape() const { return m_options.escape; }
    void setEscape(bool on);
    bool Anula() const { return m_options.anula; }
    void setAnula(bool on);
    bool Executa() const { return m_options.executa; }
    void setExecuta(bool on);
    // Stored under "Numerico".
    bool Operadores() const { return m_options.operadores; }
    void setOperadores(bool on);

    qint32 LetraFundo() const { return m_letra.Fundo; }
    void setLetraFundo(qint32 color);
    qint32 LetraCor() const { return m_letra.Cor; }
    void setLetraCor(qint32 color);
    QFont LetraFont() const { return m_letra.Font; }
    void setLetraFont(const QFont &font);
    qint32 LetraSombraEsq() const { return m_letra.SombraEsq; }
    void setLetraSombraEsq(qint32 color);
    qint32 LetraSombraDir() const { return m_letra.SombraDir; }
    void setLetraSombraDir(qint32 color);
    int LetraSombraAlt() const { return m_letra.SombraAlt; }
    void setLetraSombraAlt(int depth);
    bool LetraSombraExtra() const { return m_letra.SombraExtra; }
    void setLetraSombraExtra(bool on);
    qint32 EspecialFundo() const { return m_especial.Fundo; }
    void setEspecialFundo(qint32 color);
    QFont EspecialFont() const { return m_especial.Font; }
    void setEspecialFont(const QFont &font);
    qint32 EspecialSombraDir() const { return m_especial.SombraDir; }
    void setEspecialSombraDir(qint32 color);
    qint32 EspecialSombraEsq() const { return m_especial.SombraEsq; }
    void setEspecialSombraEsq(qint32 color);
    int EspecialSombraAlt() const { return m_especial.SombraAlt; }
    void setEspecialSombraAlt(int depth);
    bool EspecialSombraExtra() const { return m_especial.SombraExtra; }
    void setEspecialSombraExtra(bool on);
    bool EspecialSimbPretos() const { return m_simbPretos; }
    void setEspecialSimbPretos(bool black);

    void MostraOperadores() { setOperadores(true); }
    void EscondeOperadores() { setOperadores(false); }

    // Stored settings, one key per property (see the property names above; `Operadores` is
    // "Numerico"). A missing or unreadable key keeps the default; a value equal to its
    // default is not written. Reading ends with the layout step and the skin pass.
    void ReadProperties(const QSettings &settings);
    void WriteProperties(QSettings &settings) const;

    // The keys, by array and index (nullptr for an unused index).
    TouchButton *Tecla(int index) const;
    TouchButton *Outra(int index) const;
    // The key block, in which the keys stand at their design places.
    QWidget *Bloco() const { return m_bloco; }
    // The layout in use (twips).
    const NumericKeypadLayout::Result &Layout() const { return m_layout; }

signals:
    void OnCaracter(const QString &Char);
    void OnKeyDown(qint32 KeyCode, qint16 Shift);
    // Declared for hosts of both keyboards; never raised by the keypad.
    void OnHide();
    void OnToque();
    void OnReturn();
    void OnAnula();
    void OnExecuta();
    void OnEscape();
    void PropertyChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void AplicaLayout();
    void AplicaSkin();
    void AplicaCor();
    void Toque(const NumericKeypadLayout::KeyDef &key);
    void Changed(const char *name);

    QWidget *m_bloco;
    std::array<TouchButton *, NumericKeypadLayout::TeclasCount> m_teclas {};
    std::array<TouchButton *, NumericKeypadLayout::OutrasCount> m_outras {};
    NumericKeypadLayout::Options m_options;
    NumericKeypadLayout::Result m_layout;
    KeySkins::KeyStyle m_letra;
    KeySkins::KeyStyle m_especial;
    qint32 m_backColor = DefaultBackColor;
    int m_borderStyle = 0;
    QString m_textoAnula = DefaultTextoAnula();
    QString m_textoExecuta = DefaultTextoExecuta();
    bool m_simbPretos = true;
    bool m_inLayout = false;
};
