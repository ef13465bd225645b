#pragma once

#include "platform/ui/ImageList.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <memory>

class MVFrame3D;
class QLabel;
class QSettings;
class QStatusBar;

// The terminal's background window: borderless, filled by the framed panel `Fundo` with the
// status bar `EcrStatus` under it. Full screens are laid over the panel's client area with
// PosicionarForm, dialogs centred in it with CentrarForm; both hand the screen's colours to
// the panel. It carries the picture lists of the touch buttons, keyed in upper case, and keeps
// its geometry in the settings store (application "VORTA09", section "Settings", twips).
// Shown, it is a kiosk: it takes the whole of its screen, whatever the stored geometry, with
// or without a window manager, and follows the screen when its geometry changes, placing
// again the screens it placed.
//
// One instance for the run (Instance() answers it, or nullptr while there is none); created
// by the start-up, which owns it. Closed by the operator or the window system, it asks the
// program to end (QuitRequest), also while a modal screen shows over it. User-interface
// thread only.
class frmMain : public QWidget
{
    Q_OBJECT

public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    static frmMain *Instance();

    // The settings store: the user's own store by default; tests point it at an INI file.
    static void SetSettingsFile(const QString &path);
    static std::unique_ptr<QSettings> OpenSettings();

    // Smallest size, twips (myWidth, myHeight).
    static constexpr double MinWidth = 9000;
    static constexpr double MinHeight = 6000;
    // Geometry used when nothing is stored, twips.
    static constexpr double DefaultWidth = 12000;
    static constexpr double DefaultHeight = 9500;

    // Puts the company name and the program title of the identity record into the panel.
    void Activa();
    // Lays frm over the panel's client area and hands its colours to the panel.
    void PosicionarForm(QWidget *frm);
    // Centres frm in the panel's client area (its bottom kept inside this window) and hands
    // its colours to the panel.
    void CentrarForm(QWidget *frm);
    // Opens the mover on this window, modally.
    void MoverForm();

    // Takes the whole screen rectangle `screen` (pixels) and places again, over the new
    // panel, the screens and dialogs still open. Running when shown and on every change of
    // the screen's geometry.
    void OcupaEcra(const QRect &screen);

    // Where PosicionarForm puts a screen: the area offset by the window's position (twips).
    static QRectF PlaceOver(const QRectF &area, const QPointF &mainPos);
    // Where CentrarForm puts a dialog's top-left corner (twips).
    static QPointF CenterIn(const QRectF &area, const QRectF &mainRect, const QSizeF &frmSize);

    // Status bar: panel 1 the work date as a short date, panel 2 a state text.
    void MostraDataTrabalho(const QDate &date);
    void MostraEstado(const QString &text);
    QString TextoData() const;
    QString TextoEstado() const;

    MVFrame3D *Fundo() const { return m_fundo; }
    QStatusBar *EcrStatus() const { return m_status; }

    const ImageList &ImgMenus() const { return m_imgMenus; }
    const ImageList &ImgMenusOFF() const { return m_imgMenusOff; }
    const ImageList &ListaImgVistas() const { return m_imgVistas; }
    const ImageList &ListaImgGlobal() const { return m_imgGlobal; }

    // The window's geometry in twips (position of the window on the screen).
    QRectF GeometryTwips() const;
    void SetGeometryTwips(const QRectF &twips);

    // Writes left, top, width, height and state to the settings store (the unload step).
    void GuardarPosicao();

    // The colours a screen hands over: its "ForeColor" and "BackColor" properties when it
    // has them (stored colour values), else its palette's text and window colours.
    static qint32 ScreenForeColor(const QWidget *frm);
    static qint32 ScreenBackColor(const QWidget *frm);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Carregar();
    void Redimensionar();
    void LayoutIfResized();
    void EntregaCores(const QWidget *frm);
    void SegueEcra();
    void Lembra(QWidget *frm, bool centrado);

    struct Colocado
    {
        QPointer<QWidget> frm;
        bool centrado;
    };

    MVFrame3D *m_fundo;
    QStatusBar *m_status;
    QLabel *m_statusData;
    QLabel *m_statusEstado;
    ImageList m_imgMenus;
    ImageList m_imgMenusOff;
    ImageList m_imgVistas;
    ImageList m_imgGlobal;
    bool m_saved = false;
    // Screens placed here, so that a change of the screen's size places them again.
    QList<Colocado> m_colocados;
    QMetaObject::Connection m_geometriaEcra;
    bool m_segueEcra = false;
};
