#pragma once

#include <QFont>
#include <QRectF>
#include <QWidget>

class QFrame;
class QLabel;
class TouchButton;
class MVPictureBox;

// The title block: a coloured 3D base with an inset white panel holding the logo, the
// program title line and the company-name line. Lengths are twips (converted with
// Twips::ToPixels); colours are stored 32-bit values (&H00BBGGRR or &H800000nn).
// The framed panel holds it disabled; enabled, it reports pointer actions as signals.
class MVTitulo : public QWidget
{
    Q_OBJECT

public:
    explicit MVTitulo(QWidget *parent = nullptr);

    // Where the parts go for a block whose inner size is `width` by `height` twips.
    struct Geometry
    {
        QRectF fundo; // the base, in the block
        QRectF frFundo; // the inner panel, in the block
        QRectF imgFundo; // the background picture, in the inner panel
        double labelWidth = 0; // width of both text lines
    };
    static Geometry Layout(double width, double height);

    // Design positions in the inner panel, twips.
    static constexpr double Inset = 150;
    static QRectF LogoRect() { return {30, 30, 780, 780}; }
    static QPointF ProgramaPos() { return {840, 60}; }
    static QPointF EmpresaPos() { return {840, 540}; }

    // Default values when nothing is stored.
    static constexpr qint32 DefaultColor = 9590567; // red 39, green 87, blue 146
    static constexpr qint32 DefaultTextColor = 8388608; // navy
    static QString DefaultPrograma() { return QStringLiteral("Toque Tessavel"); }
    static QString PlaceholderEmpresa() { return QStringLiteral("Marovell - Sistemas de Produção"); }

    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    void Refresh();

    QString Programa() const;
    void setPrograma(const QString &text);
    QString Empresa() const;
    void setEmpresa(const QString &text);
    qint32 ProgramaCor() const { return m_programaCor; }
    void setProgramaCor(qint32 color);
    QFont ProgramaFont() const;
    void setProgramaFont(const QFont &font);
    QFont EmpresaFont() const;
    void setEmpresaFont(const QFont &font);
    qint32 EmpresaCor() const { return m_empresaCor; }
    void setEmpresaCor(qint32 color);
    float Risco() const { return m_risco; }
    void setRisco(float value);
    // Two names for the base's face colour.
    qint32 BorderColor() const { return m_color; }
    void setBorderColor(qint32 color);
    qint32 BackColor() const { return m_color; }
    void setBackColor(qint32 color) { setBorderColor(color); }

    void setLogo(const QIcon &logo);

signals:
    void Click();
    void DblClick();
    // Button and Shift as Qt reports them; X and Y in twips of the element touched.
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void OnLogoClick(int button, int shift, float x, float y);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyLayout();
    void applyLabelColors();

    TouchButton *m_fundo;
    QFrame *m_frFundo;
    MVPictureBox *m_imgFundo;
    MVPictureBox *m_logo;
    QLabel *m_programa;
    QLabel *m_empresa;
    QWidget *m_hitArea;
    int m_borderStyle = 0;
    qint32 m_programaCor = DefaultTextColor;
    qint32 m_empresaCor = DefaultTextColor;
    qint32 m_color = DefaultColor;
    float m_risco = 0;
};
