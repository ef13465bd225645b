#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

// A large touch button: a face with a 3D bevel (or a flat hot-tracking face), a picture,
// a caption and a second text element, the description, each with its own colour and font.
// It stands for both kinds of bought touch buttons of the terminal: the enhanced 3D button
// (keys, touch buttons, panel bases) and the hot-tracking button (close buttons, tick buttons,
// style holders). Press, hover and disabled states are drawn from the normal look unless
// given their own colours. Emits clicked() like any QAbstractButton; touches reach it as
// synthesised mouse events. Lengths are pixels; callers convert twips with Twips::ToPixels.
class TouchButton : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Kind { Enhanced3D, HotTrack };
    enum class PictureSide { Top, Left };

    explicit TouchButton(QWidget *parent = nullptr);
    explicit TouchButton(const QString &caption, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);

    // The caller's key (the picture key of the painters, the class of a keyboard key).
    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    // The caption is QAbstractButton::text(); these are its other names.
    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }

    // Face colour (the bought buttons' BackColor). Default: the palette's button colour.
    QColor faceColor() const { return m_face; }
    void setFaceColor(const QColor &color);
    // The colour the button is drawn on, seen at its rounded corners; invalid: transparent.
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &color);
    // Caption colour. Default: the palette's button text colour.
    QColor textColor() const { return m_text; }
    void setTextColor(const QColor &color);
    // Face colours of the hover and pressed states; invalid (default): the face, lightened
    // or darkened.
    QColor hoverColor() const { return m_hover; }
    void setHoverColor(const QColor &color);
    QColor pressedColor() const { return m_pressed; }
    void setPressedColor(const QColor &color);
    // Bevel colours (light upper-left edge, dark lower-right edge); invalid: derived from the face.
    QColor highlightColor() const { return m_highlight; }
    void setHighlightColor(const QColor &color);
    QColor shadowColor() const { return m_shadow; }
    void setShadowColor(const QColor &color);
    // When set, hover, press and the disabled state look like the normal state.
    bool sameLookInEveryState() const { return m_sameLook; }
    void setSameLookInEveryState(bool same);

    // Width of the 3D bevel in pixels (0: flat). Default 3.
    int depth() const { return m_depth; }
    void setDepth(int pixels);
    int cornerRadius() const { return m_radius; }
    void setCornerRadius(int pixels);
    // Depth of the drop shadow under the face in pixels (0: none). Default 0.
    int shadowDepth() const { return m_shadowDepth; }
    void setShadowDepth(int pixels);
    // An outline around the face.
    bool borderVisible() const { return m_borderVisible; }
    void setBorderVisible(bool visible);
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int pixels);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    // Space between the face's edge and its content.
    QMargins contentMargins() const { return m_margins; }
    void setContentMargins(const QMargins &margins);

    // Picture shown while enabled and, when set, while disabled (else the picture greyed).
    QIcon picture() const { return m_picture; }
    void setPicture(const QIcon &picture);
    QIcon pictureDisabled() const { return m_pictureDisabled; }
    void setPictureDisabled(const QIcon &picture);
    // Size the picture is drawn at; default 48 x 48.
    QSize pictureSize() const { return m_pictureSize; }
    void setPictureSize(const QSize &size);
    PictureSide pictureSide() const { return m_pictureSide; }
    void setPictureSide(PictureSide side);
    // Vertical shift of the picture, pixels (negative: up).
    int pictureOffsetY() const { return m_pictureOffsetY; }
    void setPictureOffsetY(int pixels);

    // The description text element, drawn under the caption (or alone when there is none).
    QString descriptionText() const { return m_descr; }
    void setDescriptionText(const QString &text);
    QColor descriptionColor() const { return m_descrColor; }
    void setDescriptionColor(const QColor &color);
    QFont descriptionFont() const { return m_descrFont; }
    void setDescriptionFont(const QFont &font);
    int descriptionOffsetY() const { return m_descrOffsetY; }
    void setDescriptionOffsetY(int pixels);

    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Where the content goes inside the face: the picture, the caption and the description,
    // centred as one block (picture above the texts, or left of them). A pure function so the
    // arrangement can be checked without drawing.
    struct ContentRects
    {
        QRect picture;
        QRect caption;
        QRect description;
    };
    static ContentRects ArrangeContent(const QRect &inner, const QSize &picture, const QSize &caption,
                                       const QSize &description, PictureSide side, int pictureOffsetY,
                                       int descriptionOffsetY);

signals:
    // The pointer entered or left the button (the hot-tracking button's border events).
    void hoverEntered();
    void hoverLeft();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QColor stateFace() const;
    int spacing() const;

    Kind m_kind = Kind::Enhanced3D;
    QString m_tag;
    QColor m_face;
    QColor m_background;
    QColor m_text;
    QColor m_hover;
    QColor m_pressed;
    QColor m_highlight;
    QColor m_shadow;
    bool m_sameLook = false;
    int m_depth = 3;
    int m_radius = 8;
    int m_shadowDepth = 0;
    bool m_borderVisible = true;
    int m_borderWidth = 1;
    QColor m_borderColor;
    QMargins m_margins {8, 6, 8, 6};
    QIcon m_picture;
    QIcon m_pictureDisabled;
    QSize m_pictureSize {48, 48};
    PictureSide m_pictureSide = PictureSide::Top;
    int m_pictureOffsetY = 0;
    QString m_descr;
    QColor m_descrColor;
    QFont m_descrFont;
    int m_descrOffsetY = 0;
    bool m_hovered = false;
};
