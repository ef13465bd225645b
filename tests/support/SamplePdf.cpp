#include "SamplePdf.h"

#include <QFile>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>

namespace SamplePdf {

QString Write(const QString &path, int pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter p(&writer);
    for (int i = 1; i <= pages; ++i) {
        if (i > 1)
            writer.newPage();
        p.fillRect(QRect(20, 20, 120, 60), Qt::black);
        QFont f = p.font();
        f.setPixelSize(48);
        p.setFont(f);
        p.drawText(QRect(0, 200, 500, 200), Qt::AlignCenter, QString::number(i));
    }
    p.end();
    return path;
}

namespace {

// A PDF written object by object, for files QPdfWriter will not make (locked, damaged, pages
// of any size). Objects are numbered from 1 in the order they are added; 1 is the catalogue.
class Objects
{
public:
    void Add(const QByteArray &body)
    {
        m_offsets << int(m_pdf.size());
        m_pdf += QByteArray::number(m_offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    }
    void AddStream(const QByteArray &content)
    {
        Add("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    QString Write(const QString &path, const QByteArray &trailerExtra = {})
    {
        QByteArray pdf = m_pdf;
        const int xref = int(pdf.size());
        pdf += "xref\n0 " + QByteArray::number(m_offsets.size() + 1) + "\n0000000000 65535 f \n";
        for (int o : m_offsets)
            pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
        pdf += "trailer\n<< /Size " + QByteArray::number(m_offsets.size() + 1) + " /Root 1 0 R" + trailerExtra +
            " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(pdf);
        return path;
    }

private:
    QByteArray m_pdf = "%PDF-1.4\n";
    QList<int> m_offsets;
};

QByteArray Box(const QSizeF &points)
{
    return "[0 0 " + QByteArray::number(points.width()) + " " + QByteArray::number(points.height()) + "]";
}

} // namespace

QString WriteLocked(const QString &path)
{
    // The standard security handler with an owner and a user key that match no password:
    // the reader must refuse to open it without one.
    Objects o;
    o.Add("<< /Type /Catalog /Pages 2 0 R >>");
    o.Add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    o.Add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    o.Add("<< /Filter /Standard /V 1 /R 2 /P -4 /O <" + QByteArray(64, 'a') + "> /U <" + QByteArray(64, 'b') + "> >>");
    return o.Write(path,
                   " /Encrypt 4 0 R /ID [<0123456789abcdef0123456789abcdef> "
                   "<0123456789abcdef0123456789abcdef>]");
}

QString WriteHalfDark(const QString &path, const QSizeF &points)
{
    Objects o;
    o.Add("<< /Type /Catalog /Pages 2 0 R >>");
    o.Add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    o.Add("<< /Type /Page /Parent 2 0 R /MediaBox " + Box(points) + " /Contents 4 0 R >>");
    o.AddStream("0 0 0 rg 0 0 " + QByteArray::number(points.width() / 2) + " " + QByteArray::number(points.height()) +
                " re f");
    return o.Write(path);
}

QString WriteDamaged(const QString &path)
{
    // The page tree names a second page whose object the file does not hold.
    Objects o;
    o.Add("<< /Type /Catalog /Pages 2 0 R >>");
    o.Add("<< /Type /Pages /Kids [3 0 R 9 0 R] /Count 2 >>");
    o.Add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>");
    o.AddStream("0 0 0 rg 0 0 100 200 re f");
    return o.Write(path);
}

} // namespace SamplePdf
