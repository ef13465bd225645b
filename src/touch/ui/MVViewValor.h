#pragma once

#include <QFont>
#include <QFrame>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QLabel;
class QSettings;

// Shows one number, formatted with a pattern (FormatNumber, in the regional settings'
// marks), in a bordered value box, with an optional label box (a short text such as "€") on
// its right. A display only: touches become the signals below. Lengths are twips (converted
// with Twips::ToPixels); colours are stored 32-bit values (&H00BBGGRR or &H800000nn).
// Every property setter emits PropertyChanged with the property's name when the value
// changes. User-interface thread only.
class MVViewValor : public QFrame
{
    Q_OBJECT

public:
    explicit MVViewValor(QWidget *parent = nullptr);

    static QString DefaultValorFormat() { return QStringLiteral("#,##0.00"); }
    static QString DefaultEtiqueta() { return QStringLiteral("€"); }
    static constexpr qint32 DefaultValorForeColor = qint32(0x80000012);
    static constexpr qint32 DefaultEtiquetaForeColor = 0x0000FFFF;
    static constexpr qint32 DefaultEtiquetaBackColor = 0x00C00000;
    static constexpr qint32 DefaultValorBackColor = qint32(0x80000005);
    static constexpr float DefaultEtiquetaWidth = 350;
    // The value text ends this far inside the value box's right edge.
    static constexpr double MargemDireita = 30;

    // Where the parts go (twips), for an inner area of the control and the texts' sizes.
    struct LayoutInput
    {
        QSizeF inner;
        double etiquetaWidth = DefaultEtiquetaWidth;
        bool etiquetaVisible = true;
        QSizeF valueText;
        QSizeF labelText;
    };
    struct Geometry
    {
        QRectF baseV; // value box, in the control's inner area
        QRectF baseE; // label box, in the inner area (may lie beyond its right edge)
        QRectF mostra; // value text, in the value box
        QRectF etiq; // label text, in the inner area
    };
    static Geometry Layout(const LayoutInput &in);

    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    double valor() const { return m_valor; }
    void setValor(double value);
    QString ValorFormat() const { return m_valorFormat; }
    void setValorFormat(const QString &pattern);
    qint32 ValorForeColor() const { return m_valorForeColor; }
    void setValorForeColor(qint32 color);
    QFont ValorFont() const;
    void setValorFont(const QFont &font);
    QString Etiqueta() const;
    void setEtiqueta(const QString &text);
    qint32 EtiquetaForeColor() const { return m_etiquetaForeColor; }
    void setEtiquetaForeColor(qint32 color);
    QFont EtiquetaFont() const;
    void setEtiquetaFont(const QFont &font);
    float EtiquetaWidth() const { return m_etiquetaWidth; }
    void setEtiquetaWidth(float twips);
    bool EtiquetaVisible() const { return m_etiquetaVisible; }
    void setEtiquetaVisible(bool visible);
    int Efeito3D() const { return m_efeito3D; }
    void setEfeito3D(int effect);
    qint32 EtiquetaBackColor() const { return m_etiquetaBackColor; }
    void setEtiquetaBackColor(qint32 color);
    qint32 ValorBackColor() const { return m_valorBackColor; }
    void setValorBackColor(qint32 color);

    // The value text as shown.
    QString TextoValor() const;
    // The parts (for hosts' tests and screenshots).
    QLabel *BaseV() const { return m_baseV; }
    QLabel *Mostra() const { return m_mostra; }
    QLabel *BaseE() const { return m_baseE; }
    QLabel *Etiq() const { return m_etiq; }

    // Runs the full layout and repaints.
    void Refresh();

    // Stored settings, one key per property ("Valor" for valor); a missing or unreadable key
    // keeps the default and a value equal to its default is not written.
    void ReadProperties(const QSettings &settings);
    void WriteProperties(QSettings &settings) const;

signals:
    void Click();
    void DblClick();
    // Over the value box, outside the value text: x and y in twips from the box's corner.
    void MouseDown(qint16 Button, qint16 Shift, float x, float y);
    void MouseMove(qint16 Button, qint16 Shift, float x, float y);
    void MouseUp(qint16 Button, qint16 Shift, float x, float y);
    void PropertyChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Formata();
    void LayoutCompleto();
    void ColocaTextos();
    void AplicaCores();
    void AplicaBordas();
    Geometry Calcula() const;
    void Changed(const char *name);

    QLabel *m_baseV;
    QLabel *m_mostra;
    QLabel *m_baseE;
    QLabel *m_etiq;
    int m_borderStyle = 1;
    double m_valor = 0;
    QString m_valorFormat = DefaultValorFormat();
    qint32 m_valorForeColor = DefaultValorForeColor;
    qint32 m_etiquetaForeColor = DefaultEtiquetaForeColor;
    float m_etiquetaWidth = DefaultEtiquetaWidth;
    bool m_etiquetaVisible = true;
    int m_efeito3D = 0;
    qint32 m_etiquetaBackColor = DefaultEtiquetaBackColor;
    qint32 m_valorBackColor = DefaultValorBackColor;
};
