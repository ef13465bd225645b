/*
 * Fills the public fields from the listing row whose NumListagem matches, querying through the
 * connection in AdoCn. GetListagem first records the number, clears Valida and preloads a
 * not-found message. When no row comes back it returns false with that message, and the other
 * fields keep their earlier values. Any exception, including the one raised when AdoCn is unset,
 * is caught and becomes a failure message with the current error's description.
 */
#include "Cls2004ListaGet.h"

#include "base/LeadingNumber.h"
#include "base/MV2004CommonDlg.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/system/Clock.h"
#include "platform/system/RuntimeError.h"

Cls2004ListaGet::Cls2004ListaGet()
    : DATA(Clock::Today())
{
}

bool Cls2004ListaGet::GetListagem(qint32 n)
{
    Numero = n;
    Valida = false;
    Mensagem = QStringLiteral("Listagem Nº ") + QString::number(n) + QStringLiteral(" não existe no sistema.");
    try {
        if (!AdoCn)
            throw RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
        const Recordset rs = AdoCn->Query(QStringLiteral("SELECT * FROM ") + TabelaListagens(QString()) +
                                              QStringLiteral(" WHERE NumListagem = ?"),
                                          {n});
        if (rs.IsEOF())
            return false;
        nome = rs.Text(QStringLiteral("DescListagem")).trimmed();
        // Only a leading value of exactly 1 marks the listing as special; 0, 2 or a text without a
        // number do not.
        Especial = LeadingNumber(rs.Text(QStringLiteral("TemListagem"))) == 1.0;
        DATA = TextoParaData(rs.Text(QStringLiteral("DataListagem")));
        Impressora = rs.Text(QStringLiteral("ImpressoraListagem")).trimmed();
        Layout = rs.Text(QStringLiteral("ConfListagem")).trimmed();
        MenuNome = rs.Text(QStringLiteral("NomeMenuListagem")).trimmed();
        MenuNumero = RoundedInteger<qint16>(LeadingNumber(rs.Text(QStringLiteral("MenuListagem"))));
        Versao = rs.Text(QStringLiteral("VersaoListagem")).trimmed();
        FormNumero = RoundedInteger<qint16>(LeadingNumber(rs.Text(QStringLiteral("FormListagem"))));
        // The preloaded message is cleared only once every field has been read, so a throw partway
        // through still reports failure.
        Mensagem.clear();
        Valida = true;
    } catch (...) {
        Valida = false;
        Mensagem = QStringLiteral("FALHA AO PESQUISAR LISTAGEM :") + ErroCorrente().Descricao;
    }
    return Valida;
}
