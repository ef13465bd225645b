/*
 * Converts a listing definition store to and from indented JSON text. ParaTexto writes a "formato"
 * marker, the version, the header and footer triples, the grid text, the pictures as base64 under
 * their style names, and the columns in list order. DeTexto checks the marker, the version and
 * each field's type before filling a fresh store. At the first problem it returns nothing and puts
 * the reason in `erro`; recusa does both in one step.
 */
#include "ArmazemListagem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString Formato = QStringLiteral("vorta-listagem");

QJsonObject mapa(const QMap<QString, QString> &m)
{
    QJsonObject o;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// Fails as soon as one value is not a string, leaving the entries already read in `m`; the caller
// then refuses the whole text, so that partial map is never used.
bool lerMapa(const QJsonValue &v, QMap<QString, QString> &m)
{
    if (!v.isObject())
        return false;
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!it.value().isString())
            return false;
        m.insert(it.key(), it.value().toString());
    }
    return true;
}

// Only exactly three strings pass: two or four entries, or a number among them, fail.
bool lerTres(const QJsonValue &v, std::array<QString, 3> &a)
{
    if (!v.isArray() || v.toArray().size() != 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (!v.toArray().at(i).isString())
            return false;
        a[i] = v.toArray().at(i).toString();
    }
    return true;
}

std::optional<ArmazemListagem> recusa(QString *erro, const QString &motivo)
{
    if (erro)
        *erro = motivo;
    return std::nullopt;
}

} // namespace

QString ArmazemListagem::ParaTexto() const
{
    QJsonObject o;
    o.insert(QStringLiteral("formato"), Formato);
    o.insert(QStringLiteral("versao"), Versao);
    o.insert(QStringLiteral("cabecalho"), QJsonArray {Cabecalho[0], Cabecalho[1], Cabecalho[2]});
    o.insert(QStringLiteral("rodape"), QJsonArray {Rodape[0], Rodape[1], Rodape[2]});
    o.insert(QStringLiteral("textoGrelha"), TextoGrelha);
    QJsonObject imagens;
    for (auto it = Imagens.cbegin(); it != Imagens.cend(); ++it)
        imagens.insert(it.key(), QString::fromLatin1(it.value().toBase64()));
    o.insert(QStringLiteral("imagens"), imagens);
    QJsonArray colunas;
    for (const Coluna &c : Colunas) {
        colunas.append(QJsonObject {{QStringLiteral("chave"), c.chave},
                                    {QStringLiteral("propriedades"), mapa(c.propriedades)},
                                    {QStringLiteral("estilo"), mapa(c.estilo)}});
    }
    o.insert(QStringLiteral("colunas"), colunas);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
}

std::optional<ArmazemListagem> ArmazemListagem::DeTexto(const QString &texto, QString *erro)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject())
        return recusa(erro, QStringLiteral("Definição de listagem ilegível."));
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("formato")).toString() != Formato)
        return recusa(erro, QStringLiteral("O texto não é uma definição de listagem."));
    const QJsonValue versao = o.value(QStringLiteral("versao"));
    // The version must be a whole number of at least 1. Both 0 and 1.5 are refused here, because
    // for 1.5 toInt gives 0, which differs from 1.5. A 2 passes this check and is refused just
    // below as later than Versao 1.
    if (!versao.isDouble() || versao.toDouble() < 1 || versao.toDouble() != double(versao.toInt()))
        return recusa(erro, QStringLiteral("Versão da definição de listagem inválida."));
    if (versao.toInt() > Versao)
        return recusa(erro,
                      QStringLiteral("Definição de listagem de uma versão posterior (%1); esta aceita até à versão %2.")
                          .arg(versao.toInt())
                          .arg(Versao));
    ArmazemListagem a;
    // All five fields must be present with the right types before anything is copied, so a store
    // without pictures still needs an empty "imagens" object.
    if (!lerTres(o.value(QStringLiteral("cabecalho")), a.Cabecalho) ||
        !lerTres(o.value(QStringLiteral("rodape")), a.Rodape) || !o.value(QStringLiteral("textoGrelha")).isString() ||
        !o.value(QStringLiteral("imagens")).isObject() || !o.value(QStringLiteral("colunas")).isArray())
        return recusa(erro, QStringLiteral("Definição de listagem incompleta."));
    a.TextoGrelha = o.value(QStringLiteral("textoGrelha")).toString();
    const QJsonObject imagens = o.value(QStringLiteral("imagens")).toObject();
    for (auto it = imagens.begin(); it != imagens.end(); ++it) {
        if (!it.value().isString())
            return recusa(erro, QStringLiteral("Definição de listagem incompleta."));
        // AbortOnBase64DecodingErrors makes one invalid character fail the decode instead of being
        // skipped, so a damaged picture refuses the whole definition, naming its style.
        const auto bytes =
            QByteArray::fromBase64Encoding(it.value().toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!bytes)
            return recusa(erro, QStringLiteral("Imagem danificada na definição de listagem: %1.").arg(it.key()));
        a.Imagens.insert(it.key(), *bytes);
    }
    const QJsonArray colunas = o.value(QStringLiteral("colunas")).toArray();
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        // An entry that is not an object yields an empty object, whose empty key then fails the
        // check below.
        const QJsonObject c = colunas.at(i).toObject();
        Coluna col;
        col.chave = c.value(QStringLiteral("chave")).toString();
        // Keys must run without gaps in array order, so entry i (from 0) must be "E" + (i+1); an
        // array ordered E2, E1 is refused at its first entry.
        if (col.chave != QStringLiteral("E%1").arg(i + 1) ||
            !lerMapa(c.value(QStringLiteral("propriedades")), col.propriedades) ||
            !lerMapa(c.value(QStringLiteral("estilo")), col.estilo))
            return recusa(erro, QStringLiteral("Coluna %1 da definição de listagem inválida.").arg(i + 1));
        a.Colunas.append(col);
    }
    // On success, a reason left in `erro` by an earlier call is cleared.
    if (erro)
        erro->clear();
    return a;
}
