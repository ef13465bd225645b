#pragma once

#include "touch/ui/KeySkins.h"
#include "touch/ui/cls2004Keyboard.h"

#include <QFont>
#include <QFrame>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <memory>

class QSettings;
class TouchButton;

// The full on-screen keyboard: a letter panel or a number-and-symbol panel, beside a fixed
// block of editing keys. It never types into a field itself: every touch becomes one of its
// signals, and the host decides what to do (as a rule it gives the focus back to the field it
// remembers and types the character or presses the key code with cls2004Keyboard). The keys
// never take the focus, so the host's field keeps it while the operator types.
//
// Its inner area is always 9930 x 2355 twips whatever size the host gives; the border
// (BorderStyle 1) comes on top. The keys' look is set by the skin pass, ConfiguraBotoes, from
// the four class records; the properties are kept in the host screen's stored settings
// (ReadProperties / WriteProperties). User-interface thread only.
class MVTecladoIncCtrl : public QFrame
{
    Q_OBJECT

public:
    explicit MVTecladoIncCtrl(QWidget *parent = nullptr);
    ~MVTecladoIncCtrl() override;

    // --- Layout, as pure data ---------------------------------------------------------------
    enum class Panel { Letras, Numeros, Fixo };
    enum class Command { None, KeyDown, Return, Caps, PanelSwitch, Hide, Clear };
    struct KeyPlace
    {
        Panel panel = Panel::Letras;
        bool character = true; // a character key (Teclas) or a command key (Outras)
        int index = 0; // in Teclas or Outras
        QString caption; // as designed (capitals); "&&" shows and types "&"
        QRectF rect; // twips, within its panel
        KeySkins::KeyClass keyClass = KeySkins::KeyClass::None;
        QString glyph; // glyph name, empty for none
        Command command = Command::None;
        int keyCode = 0; // KeyDown and Return: the OnKeyDown arguments
        int shift = 0;
    };
    // Every key of the keyboard, character keys in Teclas order, then command keys.
    static const QList<KeyPlace> &KeyPlaces();
    static constexpr int TeclasCount = 66;
    static constexpr int OutrasSize = 34; // indices 0..33; 5 and 15 are not used
    // The panel's rectangle in twips within the inner area.
    static QRectF PanelRect(Panel panel);
    static QSizeF InnerSize() { return {9930, 2355}; }
    // The outer size the control takes: its border allowance plus the inner area (twips).
    static QSizeF OuterSize(const QSizeF &borderAllowance) { return borderAllowance + InnerSize(); }
    // A caption re-cased for the case switch (only letters change).
    static QString Recased(const QString &caption, bool maiusculas);
    // The character a touch gives: the caption's first character, its case inverted while Caps
    // Lock is on; characters without case are unchanged.
    static QString CharacterOf(const QString &shownCaption, bool capsLock, bool maiusculas);
    // The font a caption is drawn in on a key `widthPx` wide: `font` at `maxPoints`, narrowed
    // (condensed) and then made smaller (not below 6 points) only as far as the caption needs
    // to fit, such as "Home" on a narrow key.
    static QFont FitFont(const QFont &font, const QString &caption, int widthPx, double maxPoints);

    // --- Keys -------------------------------------------------------------------------------
    // nullptr for an index out of range (and for Outras 5 and 15). The control owns the keys.
    TouchButton *Tecla(int index) const;
    TouchButton *Outra(int index) const;
    // The character key with this designed caption ("A", "1", "&&"), or nullptr.
    TouchButton *TeclaOf(const QString &caption) const;
    QWidget *PanelWidget(Panel panel) const;

    // --- Operations -------------------------------------------------------------------------
    void MostraNumerico();
    void MostraAlfaNumerico();
    // The skin pass: template, class colours, background and glyphs on every key.
    void ConfiguraBotoes();

    // --- Properties (each setter stores, tells the host through PropertyChanged, then acts) ---
    bool Maiusculas() const { return m_maiusculas; }
    void setMaiusculas(bool value);
    bool Numerico() const { return m_numerico; }
    void setNumerico(bool value);
    qint32 BackColor() const { return m_backColor; }
    void setBackColor(qint32 color);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    QString TemplateEX() const { return m_templateEX; }
    void setTemplateEX(const QString &fileName);
    bool EspecialSimbPretos() const { return m_especialSimbPretos; }
    void setEspecialSimbPretos(bool black);
    bool FuncaoSimbPretos() const { return m_funcaoSimbPretos; }
    void setFuncaoSimbPretos(bool black);

    // The class records whole (Especial has no caption colour of its own: its Cor is unused).
    KeySkins::KeyStyle Style(KeySkins::KeyClass keyClass) const;
    void setStyle(KeySkins::KeyClass keyClass, const KeySkins::KeyStyle &style);

#define VORTA_KEY_CLASS_PROPERTIES(Name, Class)                                                                        \
    qint32 Name##Fundo() const                                                                                         \
    {                                                                                                                  \
        return style(Class).Fundo;                                                                                     \
    }                                                                                                                  \
    void set##Name##Fundo(qint32 v)                                                                                    \
    {                                                                                                                  \
        setField(Class, #Name "Fundo", &KeySkins::KeyStyle::Fundo, v);                                                 \
    }                                                                                                                  \
    QFont Name##Font() const                                                                                           \
    {                                                                                                                  \
        return style(Class).Font;                                                                                      \
    }                                                                                                                  \
    void set##Name##Font(const QFont &v)                                                                               \
    {                                                                                                                  \
        setField(Class, #Name "Font", &KeySkins::KeyStyle::Font, v);                                                   \
    }                                                                                                                  \
    qint32 Name##SombraEsq() const                                                                                     \
    {                                                                                                                  \
        return style(Class).SombraEsq;                                                                                 \
    }                                                                                                                  \
    void set##Name##SombraEsq(qint32 v)                                                                                \
    {                                                                                                                  \
        setField(Class, #Name "SombraEsq", &KeySkins::KeyStyle::SombraEsq, v);                                         \
    }                                                                                                                  \
    qint32 Name##SombraDir() const                                                                                     \
    {                                                                                                                  \
        return style(Class).SombraDir;                                                                                 \
    }                                                                                                                  \
    void set##Name##SombraDir(qint32 v)                                                                                \
    {                                                                                                                  \
        setField(Class, #Name "SombraDir", &KeySkins::KeyStyle::SombraDir, v);                                         \
    }                                                                                                                  \
    int Name##SombraAlt() const                                                                                        \
    {                                                                                                                  \
        return style(Class).SombraAlt;                                                                                 \
    }                                                                                                                  \
    void set##Name##SombraAlt(int v)                                                                                   \
    {                                                                                                                  \
        setField(Class, #Name "SombraAlt", &KeySkins::KeyStyle::SombraAlt, v);                                         \
    }                                                                                                                  \
    bool Name##SombraExtra() const                                                                                     \
    {                                                                                                                  \
        return style(Class).SombraExtra;                                                                               \
    }                                                                                                                  \
    void set##Name##SombraExtra(bool v)                                                                                \
    {                                                                                                                  \
        setField(Class, #Name "SombraExtra", &KeySkins::KeyStyle::SombraExtra, v);                                     \
    }
#define VORTA_KEY_CLASS_COLOR(Name, Class)                                                                             \
    qint32 Name##Cor() const                                                                                           \
    {                                                                                                                  \
        return style(Class).Cor;                                                                                       \
    }                                                                                                                  \
    void set##Name##Cor(qint32 v)                                                                                      \
    {                                                                                                                  \
        setField(Class, #Name "Cor", &KeySkins::KeyStyle::Cor, v);                                                     \
    }

    VORTA_KEY_CLASS_PROPERTIES(Especial, KeySkins::KeyClass::Especial)
    VORTA_KEY_CLASS_PROPERTIES(Funcao, KeySkins::KeyClass::Funcao)
    VORTA_KEY_CLASS_COLOR(Funcao, KeySkins::KeyClass::Funcao)
    VORTA_KEY_CLASS_PROPERTIES(Letra, KeySkins::KeyClass::Letra)
    VORTA_KEY_CLASS_COLOR(Letra, KeySkins::KeyClass::Letra)
    VORTA_KEY_CLASS_PROPERTIES(Pontua, KeySkins::KeyClass::Pontua)
    VORTA_KEY_CLASS_COLOR(Pontua, KeySkins::KeyClass::Pontua)
#undef VORTA_KEY_CLASS_PROPERTIES
#undef VORTA_KEY_CLASS_COLOR

    // --- Stored settings ----------------------------------------------------------------------
    // Reads every property from the settings' current group (the host screen's group for this
    // control): a missing key reads as its default, a value that cannot be read leaves the
    // property as it was, and the rest are still read. Setters run as usual (no skin pass:
    // the keys change at the next ConfiguraBotoes).
    void ReadProperties(const QSettings &settings);
    // Writes every property under its name into the settings' current group; a value equal to
    // its default is removed rather than written, so the key reads back as the default.
    void WriteProperties(QSettings &settings) const;

    // Defaults of the stored properties (fonts default to the host's font).
    static constexpr qint32 DefaultBackColor = qint32(0x8000000F);
    static QString DefaultTemplateEX()
    {
        return KeySkins::DefaultTemplateName();
    }
    static KeySkins::KeyStyle DefaultStyle(KeySkins::KeyClass keyClass, const QFont &ambient);

    // The injector this keyboard asks about Caps Lock.
    cls2004Keyboard &Teclado()
    {
        return m_teclado;
    }

signals:
    // In the order the hosts bind them.
    void OnCaracter(const QString &Char);
    void OnKeyDown(int KeyCode, int Shift);
    void OnHide();
    void OnToque();
    void OnReturn();
    void OnAnula();
    // A property changed (its name, as stored).
    void PropertyChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    const KeySkins::KeyStyle &style(KeySkins::KeyClass keyClass) const;
    template<typename T>
    void setField(KeySkins::KeyClass keyClass, const char *name, T KeySkins::KeyStyle::*field, const T &value)
    {
        m_styles[size_t(keyClass)].*field = value;
        emit PropertyChanged(QString::fromLatin1(name));
    }
    void buildKeys();
    void placePanels();
    void applyFixedSize();
    void applyBackColor();
    void recase();
    void fitCaptions();
    void showPanel();
    void characterTouched(int index);
    void commandTouched(int index);
    QFont ambientFont() const;

    std::array<TouchButton *, TeclasCount> m_teclas {};
    std::array<TouchButton *, OutrasSize> m_outras {};
    QWidget *m_letras = nullptr;
    QWidget *m_numeros = nullptr;
    QWidget *m_fixo = nullptr;
    cls2004Keyboard m_teclado;

    bool m_maiusculas = true;
    bool m_numerico = false;
    qint32 m_backColor = DefaultBackColor;
    int m_borderStyle = 0;
    QString m_templateEX = DefaultTemplateEX();
    bool m_especialSimbPretos = true;
    bool m_funcaoSimbPretos = true;
    std::array<KeySkins::KeyStyle, 5> m_styles {};
};
