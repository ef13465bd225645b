#pragma once

#include "touch/ProgressSink.h"

#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QProgressBar;
class QTimer;

// The busy overlay: a star of 16 lines crossing at the centre and, in the centre, a message
// panel (`frBase`) with one line of text (`Label1`), an optional progress bar above it (`Bar`)
// and one below it (`Barra`). A screen lays it over its grid while a long operation runs on the
// user-interface thread and drives it through its properties, or hands it to the engine as its
// ProgressSink. Lengths are twips (converted with Twips::ToPixels); colours are stored 32-bit
// values (&H00BBGGRR or &H800000nn).
//
// Because the thread stays busy, nothing waits for the event loop: `Mensagem` repaints the text
// and `Refresh` the whole control before they return. BeginBusy/EndBusy (or a BusyScope) also
// hold the operator's input for the length of the work, so that touches made meanwhile are
// dropped rather than run once the work is over. User-interface thread only.
class MVFundoStar : public QWidget, public ProgressSink
{
    Q_OBJECT

public:
    explicit MVFundoStar(QWidget *parent = nullptr);
    ~MVFundoStar() override;

    static constexpr int LineCount = 16;
    static constexpr double BarHeight = 255; // twips, each progress bar
    static constexpr double LabelHeight = 300; // twips, the message line (at least)

    // --- Layout, as pure functions (twips) -----------------------------------------------
    // The 16 lines for an inner size of `width` by `height`: Diag(0)..Diag(8) from the left
    // edge to the right edge, Diag(9)..Diag(15) from the top edge to the bottom edge; all pass
    // through the centre.
    static std::array<QLineF, LineCount> StarLines(double width, double height);

    struct PanelInput
    {
        double width = 0; // the control's inner size (W, H)
        double height = 0;
        double labelWidth = 1000;
        double labelHeight = LabelHeight;
        double barHeight = BarHeight;
        bool barVisible = false;
        bool barraVisible = true;
    };
    struct PanelLayout
    {
        QRectF bar; // in the panel; top = -barHeight while the top bar is off
        QRectF label; // in the panel
        QRectF barra; // in the panel
        QRectF panel; // frBase, in the control
    };
    static PanelLayout LayoutPanel(const PanelInput &in);

    // --- Members ---------------------------------------------------------------------------
    static constexpr qint32 DefaultColor = qint32(0x8000000F); // button face
    static constexpr qint32 DefaultTextColor = qint32(0x80000012); // button text
    static QString DefaultMensagem() { return QStringLiteral("Label1"); }

    // Repaints the whole control before returning.
    void Refresh();

    int BackStyle() const { return m_backStyle; } // 0 transparent, 1 opaque
    void setBackStyle(int style);
    int BorderWidth() const { return m_lineWidth; } // pixels
    void setBorderWidth(int pixels);
    qint32 BorderColor() const { return m_lineColor; }
    void setBorderColor(qint32 color);
    qint32 BackColor() const { return m_backColor; }
    void setBackColor(qint32 color);
    int Intervalo() const; // milliseconds
    void setIntervalo(int ms);
    bool Efeito() const { return m_efeito; }
    void setEfeito(bool on);
    int BorderStyle() const { return m_borderStyle; } // 0 none, 1 fixed single
    void setBorderStyle(int style);
    float MensagemWidth() const { return m_mensagemWidth; } // twips
    void setMensagemWidth(float twips);
    QString Mensagem() const;
    void setMensagem(const QString &text);
    qint32 MensagemCor() const { return m_mensagemCor; }
    void setMensagemCor(qint32 color);
    qint32 MensagemFundo() const { return m_mensagemFundo; }
    void setMensagemFundo(qint32 color);
    QFont MensagemFont() const;
    void setMensagemFont(const QFont &font);
    bool MensagemVisible() const { return m_mensagemVisible; }
    void setMensagemVisible(bool visible);
    bool BarraVisible() const { return m_barraVisible; }
    void setBarraVisible(bool visible);
    bool BarVisible() const { return m_barVisible; }
    void setBarVisible(bool visible);
    // The bars take the values as given; callers keep minimum <= value <= maximum.
    float BarraMaximo() const { return m_barraMax; }
    void setBarraMaximo(float v);
    float BarMaximo() const { return m_barMax; }
    void setBarMaximo(float v);
    float BarraMinimo() const { return m_barraMin; }
    void setBarraMinimo(float v);
    float BarMinimo() const { return m_barMin; }
    void setBarMinimo(float v);
    float BarraValor() const { return m_barraValor; }
    void setBarraValor(float v);
    float BarValor() const { return m_barValor; }
    void setBarValor(float v);

    // --- Progress of the production engine -------------------------------------------------
    void OnComeca(int steps) override;
    void OnExecute(const QString &text) override;
    void OnGroupBegin(int items) override;
    void OnGroupDo(const QString &text) override;

    // Shows the overlay raised over its siblings with the given parts, paints it and holds
    // user input (touches, clicks, keys) to its window until EndBusy. Calls may nest. A
    // window the work opens meanwhile (a question, a number pad, an error box) takes input:
    // the operator must be able to answer it.
    void BeginBusy(bool barVisible, bool mensagemVisible, bool barraVisible);
    // Drops the input that arrived meanwhile (it runs the pending events once, through the
    // hold), releases the hold and hides the overlay.
    void EndBusy();
    bool IsBusy() const { return m_busyDepth > 0; }

    // --- Animation -------------------------------------------------------------------------
    // One animation step, as the timer runs it: blanks line k, shows the one before it and
    // moves k on (0..15, round).
    void AnimationTick();
    bool LineVisible(int index) const;
    bool AnimationRunning() const;
    // The lines where they are drawn, twips.
    QLineF Diag(int index) const;

    // The panel's parts as laid out, for the host and for tests (twips, see PanelLayout).
    PanelLayout CurrentPanel() const { return m_panel; }
    QFrame *frBase() const { return m_frBase; }
    QLabel *Label1() const { return m_label; }
    QProgressBar *Bar() const { return m_bar; }
    QProgressBar *Barra() const { return m_barra; }

    // True while a window opened over the overlay's own (a question, a number pad, an
    // error box) blocks it: the overlay then paints nothing, so that the operator sees the
    // list he answers about, and comes back when that window closes.
    bool SteppedAside() const { return m_aside; }

signals:
    // A property was set (the host's "property changed" notice); `name` is the property's.
    void PropertyChanged(const QString &name);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void LayoutAll(); // the star, then ColocarMensagem
    void ColocarMensagem(); // the panel
    void PintaLinhas();
    void UpdateTimer();
    void ApplyBar();
    void ApplyBarra();
    void ApplyLabelColors();
    QRectF InnerTwips() const;
    void Changed(const char *name);

    QFrame *m_frBase;
    QProgressBar *m_bar;
    QLabel *m_label;
    QProgressBar *m_barra;
    QTimer *m_timer;

    std::array<QLineF, LineCount> m_lines {};
    std::array<bool, LineCount> m_lineVisible {};
    PanelLayout m_panel;
    int m_k = 0;

    int m_backStyle = 1;
    int m_lineWidth = 1;
    qint32 m_lineColor = DefaultColor;
    qint32 m_backColor = DefaultColor;
    bool m_efeito = false;
    int m_borderStyle = 0;
    float m_mensagemWidth = 1000;
    qint32 m_mensagemCor = DefaultTextColor;
    qint32 m_mensagemFundo = DefaultColor;
    bool m_mensagemVisible = false;
    bool m_barraVisible = true;
    bool m_barVisible = false;
    float m_barraMax = 100, m_barraMin = 0, m_barraValor = 0;
    float m_barMax = 100, m_barMin = 0, m_barValor = 0;
    int m_busyDepth = 0;
    bool m_aside = false;
};

// Shows an overlay and holds input for the life of the scope (MVFundoStar::BeginBusy and
// EndBusy), so that every way out of the operation, an exception too, releases it.
class BusyScope
{
public:
    BusyScope(MVFundoStar &overlay, bool barVisible, bool mensagemVisible, bool barraVisible)
        : m_overlay(overlay)
    {
        m_overlay.BeginBusy(barVisible, mensagemVisible, barraVisible);
    }
    ~BusyScope() { m_overlay.EndBusy(); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    MVFundoStar &m_overlay;
};
