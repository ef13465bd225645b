#pragma once

#include <QDate>
#include <QString>

class Connection;

// Reads one row of the application's table of report definitions ("Mapas", through
// TabelaListagens) by listing number. Nothing is thrown: GetListagem answers false and
// leaves its reason in Mensagem.
class Cls2004ListaGet
{
public:
    Cls2004ListaGet();

    Connection *AdoCn = nullptr; // not owned
    QString Versao;
    QDate DATA;
    bool Valida = false;
    QString Mensagem;
    QString Layout;
    QString MenuNome;
    bool Especial = false;
    qint16 FormNumero = 0;
    qint16 MenuNumero = 0;
    qint32 Numero = 0;
    QString nome;
    QString Impressora;

    bool GetListagem(qint32 n);
};
