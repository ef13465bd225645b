#pragma once

#include <QFont>
#include <QWidget>

class QFrame;
class TouchButton;

// The tick button: one large touch button (`Botao`) with a caption and a box picture, empty
// for Value 0 and ticked for Value 1. Each press toggles Value and then emits Click, so a
// handler sees the new value; setting Value from code emits no Click. Appearance settings are
// handed to the inner button. Colours are stored 32-bit values (&H00BBGGRR or &H800000nn).
// User-interface thread only.
class MVVisto3D : public QWidget
{
    Q_OBJECT

public:
    explicit MVVisto3D(QWidget *parent = nullptr);

    static constexpr qint32 DefaultBackColor = qint32(0x8000000F); // button face
    static constexpr qint32 DefaultForeColor = qint32(0x80000012); // button text
    static QString DefaultCaption() { return QStringLiteral("IMPRIMIR"); }

    qint32 BackColor() const { return m_backColor; }
    void setBackColor(qint32 color);
    qint32 ForeColor() const { return m_foreColor; }
    void setForeColor(qint32 color);
    QFont Font() const;
    void setFont(const QFont &font);
    int BorderStyle() const { return m_borderStyle; } // 0 none, 1 fixed single
    void setBorderStyle(int style);
    // Repaints the control before returning.
    void Refresh();
    // 0 or 1; any other number is ignored (no change, no notice).
    int Value() const { return m_value; }
    void setValue(int value);
    QString Caption() const;
    void setCaption(const QString &caption);
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool enabled);
    // 0: picture above the caption; any other value: picture left of it (1, the default).
    int Orientacao() const { return m_orientacao; }
    void setOrientacao(int orientation);
    // Margins of the inner button, pixels.
    int MargemEsq() const;
    void setMargemEsq(int pixels);
    int MargemDir() const;
    void setMargemDir(int pixels);
    // Depth of the inner button's 3D edge, pixels.
    int Efeito3D() const;
    void setEfeito3D(int pixels);
    qint32 BackColorDisable() const { return m_backColorDisable; }
    void setBackColorDisable(qint32 color);
    bool Contorno() const;
    void setContorno(bool visible);

    TouchButton *Botao() const { return m_botao; }

signals:
    // A press toggled the value.
    void Click();
    // A property was set (the host's "property changed" notice).
    void PropertyChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Pressed();
    void ApplyFace();
    void PlaceFrame();
    void Changed(const char *name);

    QFrame *m_frame;
    TouchButton *m_botao;
    int m_value = 0;
    qint32 m_backColor = DefaultBackColor;
    qint32 m_foreColor = DefaultForeColor;
    qint32 m_backColorDisable = DefaultBackColor;
    int m_borderStyle = 0;
    int m_orientacao = 1;
};
