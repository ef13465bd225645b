#pragma once

#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QRectF>

class MVTitulo;
class TouchButton;

// The framed panel: a title row (the title block in mode 0, a caption strip in mode 1) with
// an optional square close button at its right end, and below it a coloured base whose
// inner rectangle is the client area. The panel reports that rectangle (Area...) and never
// moves anything into it. Lengths are twips; colours are stored 32-bit values.
class MVFrame3D : public QFrame
{
    Q_OBJECT

public:
    explicit MVFrame3D(QWidget *parent = nullptr);

    // --- Layout, as a pure function -----------------------------------------------------
    struct LayoutInput
    {
        double outerWidth = 0; // the panel, border included
        double outerHeight = 0;
        double innerWidth = 0; // inside the panel's own border (W, H)
        double innerHeight = 0;
        double tituloAltura = 1160;
        bool tituloVisible = true;
        bool tituloFechar = true;
        int modo = 0;
    };
    struct LayoutResult
    {
        bool tituloShown = false; // the title block
        bool cabShown = false; // the caption strip
        bool fecharShown = false; // the close button
        bool rowPlaced = false; // false: the row's parts stay where they were
        QRectF titulo; // also the caption strip's rectangle
        QRectF fechar;
        QRectF base;
        // The client area, measured from the panel's outer top-left corner; not clamped.
        double areaLeft = 0;
        double areaTop = 0;
        double areaWith = 0;
        double areaHeight = 0;
    };
    static LayoutResult Layout(const LayoutInput &in);
    // The client area alone, from where the base lies (Layout uses it).
    static void ClientArea(const LayoutInput &in, const QRectF &base, LayoutResult &out);

    // --- Members ---------------------------------------------------------------------------
    static constexpr qint32 DefaultFecharCor = 14737632; // grey 224
    static constexpr qint32 DefaultCorFundoCab = 15193798; // red 198, green 214, blue 231
    static constexpr qint32 DefaultTituloForeColor = 8388608; // navy
    static constexpr qint32 DefaultEmpresaForeColor = 16777215; // white
    static QString DefaultTituloTexto() { return QStringLiteral("Titulo da Aplicação"); }

    // Read after any resize, also of a hidden panel (which gets no resize event yet).
    double AreaLeft() const { return current().areaLeft; }
    double AreaTop() const { return current().areaTop; }
    double AreaWith() const { return current().areaWith; }
    double AreaHeight() const { return current().areaHeight; }
    QRectF AreaRect() const { return {AreaLeft(), AreaTop(), AreaWith(), AreaHeight()}; }

    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    // Repaints (no layout).
    void Refresh();

    bool TituloVisible() const { return m_tituloVisible; }
    void setTituloVisible(bool visible);
    bool TituloFechar() const { return m_tituloFechar; }
    void setTituloFechar(bool shown);
    qint32 TituloFecharCor() const { return m_fecharCor; }
    void setTituloFecharCor(qint32 color);
    QString Area() const { return m_area; }
    void setArea(const QString &area) { m_area = area; }
    qint32 TituloCorFundo() const { return m_cabCor; }
    void setTituloCorFundo(qint32 color);
    int Modo() const { return m_modo; }
    void setModo(int modo);
    qint32 GetCorFundoApp() const { return m_corFundo; }
    bool FundoCentrado() const { return m_fundoCentrado; }
    void setFundoCentrado(bool v) { m_fundoCentrado = v; }
    QIcon Image() const { return m_image; }
    void setImage(const QIcon &image) { m_image = image; }
    qint32 BorderColor() const;
    void setBorderColor(qint32 color);
    QString Empresa() const;
    void setEmpresa(const QString &text);
    QFont EmpresaFont() const;
    void setEmpresaFont(const QFont &font);
    qint32 EmpresaForeColor() const;
    void setEmpresaForeColor(qint32 color);
    int TituloAltura() const { return m_tituloAltura; }
    void setTituloAltura(int twips) { m_tituloAltura = twips; }
    bool Fundo() const { return m_fundo; }
    void setFundo(bool v) { m_fundo = v; }
    qint32 BackColor() const { return m_baseCor; }
    void setBackColor(qint32 color);
    QString TituloTexto() const { return m_tituloTexto; }
    void setTituloTexto(const QString &text);
    QFont TituloFont() const { return m_tituloFont; }
    void setTituloFont(const QFont &font);
    qint32 TituloForeColor() const { return m_tituloForeColor; }
    void setTituloForeColor(qint32 color);
    qint32 CorFundo() const { return m_corFundo; }
    void setCorFundo(qint32 color);

    // The caption strip's text (kept from load; TituloTexto does not change it).
    QString CabTexto() const;
    // The runs of ActualizaAspecto, for the base's colour rule.
    void ActualizaAspecto();

    MVTitulo *TituloBlock() const { return m_titulo; }

signals:
    void Click();
    void OnDoFechar();
    void OnLogoClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void doLayout();
    const LayoutResult &current() const;
    void applyCab();

    MVTitulo *m_titulo;
    TouchButton *m_cab;
    TouchButton *m_fechar;
    TouchButton *m_base;
    LayoutResult m_layout;
    QSize m_laidOutSize;

    int m_borderStyle = 0;
    bool m_tituloVisible = true;
    bool m_tituloFechar = true;
    qint32 m_fecharCor = DefaultFecharCor;
    qint32 m_cabCor = DefaultCorFundoCab;
    qint32 m_cabForeColor = DefaultTituloForeColor;
    int m_modo = 0;
    QString m_area;
    bool m_fundoCentrado = false;
    QIcon m_image;
    int m_tituloAltura = 1160;
    bool m_fundo = false;
    qint32 m_baseCor;
    QString m_tituloTexto;
    QFont m_tituloFont;
    qint32 m_tituloForeColor;
    qint32 m_corFundo;
};
