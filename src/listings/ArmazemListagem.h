#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

// The definition store of a listing: what the stored layout text of a listing keeps
// (column ConfListagem of the stored listings). It holds the definition's own records in
// three printer header and three printer footer texts and one grid text, the pictures in
// named format styles ("ICON", "IMAGEM", "LOGO"), and the report sections and objects in
// keyed columns "E1", "E2"... (sections 1 to 11, objects from 12), each with its format
// style "F" + n; a column's and a style's attributes are named texts.
//
// Its text form is ours: versioned JSON. The reader is strict: a text that is not a
// listing definition, is damaged, or comes from a later version is refused whole, with
// the reason.
class ArmazemListagem
{
public:
    static constexpr int Versao = 1;

    struct Coluna
    {
        QString chave; // "E" + n
        QMap<QString, QString> propriedades; // the column's texts (dimension and attribute records...)
        QMap<QString, QString> estilo; // the format style "F" + n

        friend bool operator==(const Coluna &, const Coluna &) = default;
    };

    // Printer header and footer texts 1 to 3 (index 0 to 2).
    std::array<QString, 3> Cabecalho;
    std::array<QString, 3> Rodape;
    // The grid text property (the alert SQL of the definition).
    QString TextoGrelha;
    // Named format styles holding pictures.
    QMap<QString, QByteArray> Imagens;
    // Sections and objects, keyed E1, E2... without gaps.
    QList<Coluna> Colunas;

    QString ParaTexto() const;
    // Nothing when the text is not a definition this version can read; `erro` says why.
    static std::optional<ArmazemListagem> DeTexto(const QString &texto, QString *erro = nullptr);

    friend bool operator==(const ArmazemListagem &, const ArmazemListagem &) = default;
};

