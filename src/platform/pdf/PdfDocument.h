#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>

namespace Poppler {
class Document;
}

// A PDF file opened for showing and printing (poppler). Pages are counted from 0.
//
// Open checks the file before handing it to the renderer, so that a bad drawing is a clear
// refusal rather than a blank or a stall: missing, empty, not a PDF, larger than MaxBytes,
// protected by a password, or unreadable. User-interface thread only.
class PdfDocument
{
public:
    enum class Failure { None, Missing, Empty, NotPdf, TooLarge, Locked, Unreadable };
    // Drawings are a few megabytes; a file beyond this is refused rather than read whole.
    static constexpr qint64 MaxBytes = 200LL * 1024 * 1024;

    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument &) = delete;
    PdfDocument &operator=(const PdfDocument &) = delete;

    // Closes any open file first; false with the reason in LastFailure().
    bool Open(const QString &path);
    void Close();
    bool IsOpen() const;
    Failure LastFailure() const { return m_failure; }
    QString Path() const { return m_path; }

    int PageCount() const;
    // The page's size in points (1/72 inch); empty for a page that does not exist.
    QSizeF PageSize(int page) const;
    // The page drawn at `dotsPerInch`, turned by `quarterTurns` quarter turns clockwise;
    // a null image for a page that does not exist.
    QImage Render(int page, double dotsPerInch, int quarterTurns = 0) const;

private:
    std::unique_ptr<Poppler::Document> m_doc;
    Failure m_failure = Failure::None;
    QString m_path;
};
