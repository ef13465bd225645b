/*
 * Lets the operator save the live grid's arrangement as a new view in table Layout, overwrite the
 * bound view, or delete it, and then re-binds the views combo `myObj`. The caller sets the public
 * members first. The first show runs Form_Load, which reads the bound view's name and id from the
 * combo, opens a private connection into `m_cn` and enables only the buttons that apply. Each
 * button goes through Botao_Click, whose updates and deletes touch only rows owned by `LocalUser`.
 * Every button ends in fecha, which drops the connection and accepts.
 */
#include "frm2004Layout.h"

#include "base/MV2004RotinasBase.h"
#include "base/MVGlobais.h"
#include "config/cls2004UserTarvo.h"
#include "gridviews/cls2004ViewGrelha.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridHost.h"
#include "platform/ui/TouchButton.h"
#include "terminal/MsgBoxToque.h"
#include "touch/ui/MVTecladoIncCtrl.h"
#include "touch/ui/TecladoCampo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

frm2004Layout::frm2004Layout(QWidget *parent)
    : DialogoGrelha(parent, 0)
{
    setWindowTitle(QStringLiteral(" Gestão de Vistas"));
    auto *top = new QVBoxLayout(this);
    Cabecalho(top, QStringLiteral("Gestão de Vistas da Grelha"));
    auto *frame = new QGroupBox(QStringLiteral(" Nome da Vista "), this);
    auto *fl = new QVBoxLayout(frame);
    fl->addWidget(new QLabel(QStringLiteral(" NOME PARA A VISTA"), frame));
    m_nome = new QLineEdit(frame);
    m_nome->setMaxLength(20);
    EnterComoTab(m_nome);
    fl->addWidget(m_nome);
    m_sys = new QCheckBox(QStringLiteral("Passar a Vista do Sistema"), frame);
    // Hidden until the caller runs setChangeSYS(true); when checked, GravaVista stores the view
    // under 'ACMV' instead of `LocalUser`.
    m_sys->hide();
    fl->addWidget(m_sys);
    top->addWidget(frame);
    // A view named by the operator is named on the on-screen keyboard: a touch terminal has no
    // other.
    m_teclado = TecladoParaCampo(this, m_nome);
    top->addWidget(m_teclado, 0, Qt::AlignHCenter);
    // Botao_Click receives the button's position: 0 Actualizar, 1 Eliminar, 2 Nova, 3 Cancelar;
    // Cancelar falls to the switch's default and only closes.
    const QList<TouchButton *> botoes = Botoes(top,
                                               {QStringLiteral("&Actualizar"), QStringLiteral("&Eliminar"),
                                                QStringLiteral("&Nova"), QStringLiteral("Cancelar")},
                                               QStringLiteral("Botao"), [this](int i) { Botao_Click(i); });
    // Kept by position so Form_Load can disable the buttons that do not apply.
    for (int b = 0; b < 4; ++b)
        m_botoes[b] = botoes.at(b);
}

frm2004Layout::~frm2004Layout()
{
    LocalUser.clear();
}

bool frm2004Layout::ChangeSYS() const
{
    return !m_sys->isHidden();
}

void frm2004Layout::setChangeSYS(bool v)
{
    // Unchecked on every call, so the view goes to 'ACMV' only when checked again after this call.
    m_sys->setChecked(false);
    m_sys->setVisible(v);
}

void frm2004Layout::showEvent(QShowEvent *event)
{
    // Runs only on the first show, so it reads the members the caller set after construction.
    if (!m_carregado)
        Form_Load();
    DialogoGrelha::showEvent(event);
}

void frm2004Layout::Form_Load()
{
    m_carregado = true;
    // With no combo the name is empty, the id is 0 and n is 0, which disables both Eliminar and
    // Actualizar below.
    m_nome->setText(myObj ? myObj->Text() : QString());
    // The bound text is the view's IdLayout; text that is not a number gives 0, meaning no view is
    // in force.
    m_idVista = myObj ? myObj->BoundText().trimmed().toInt() : 0;
    const int n = myObj ? myObj->VisibleCount() : 0;
    // A blank owner falls back to the logged user's code, so every query below filters on an
    // owner.
    if (LocalUser.trimmed().isEmpty())
        LocalUser = UserTarvo().CODIGO();
    try {
        m_cn = std::make_unique<Connection>(TextoLigacao, TempoLigacao);
        m_cn->Open();
    } catch (...) {
        m_cn.reset();
        MostraErro(QStringLiteral("FALHA AO ABRIR LIGAÇÃO DA GESTÃO DE VISTAS"), 0);
    }
    if (n <= 0)
        m_botoes[1]->setEnabled(false);
    // Updating needs a view in force; one or no listed entry together with id 0 means there is
    // none.
    if (n <= 1 && m_idVista == 0)
        m_botoes[0]->setEnabled(false);
    if (bFixa) {
        // With a fixed name the owner keeps one view of his own, under that name: the system
        // views the combo also lists neither take its place nor keep it from being made.
        const int proprias = VistasProprias(n);
        // Example: the combo lists two system views and the owner has none, so proprias is 0: the
        // name becomes NomeVista and Nova stays enabled. With one own view Nova is disabled.
        if (n <= 1 || proprias == 0)
            m_nome->setText(NomeVista);
        if (proprias > 0)
            m_botoes[2]->setEnabled(false);
        // The name cannot be edited, so the keyboard is hidden and adjustSize shrinks the dialog
        // to the controls that remain.
        m_nome->setReadOnly(true);
        m_nome->setEnabled(false);
        m_nome->setFocusPolicy(Qt::NoFocus);
        m_teclado->hide();
        adjustSize();
    }
}

int frm2004Layout::VistasProprias(int listadas) const
{
    if (!m_cn)
        return listadas;
    try {
        QString dono = LocalUser;
        // Counts rows of this form and use owned by LocalUser; rows under 'ACMV' are never
        // counted, even when LocalUser is that code.
        return m_cn
            ->Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + NomeTabelaLayout() + QStringLiteral(" WHERE IdForm = ") +
                     QString::number(m_idForm) + QStringLiteral(" AND UsoLayout = ") + QString::number(Uso) +
                     QStringLiteral(" AND CodUsr = ") + TextoSQL(dono) + QStringLiteral(" AND CodUsr <> 'ACMV'"))
            .toInt();
    } catch (...) {
        MostraErro(QStringLiteral("FALHA AO LER AS VISTAS"), 0);
        // Falling back to the listed count keeps Nova disabled under a fixed name whenever the
        // combo lists anything.
        return listadas;
    }
}

void frm2004Layout::fecha()
{
    // The connection is destroyed before accept, so it does not live on until the caller deletes
    // the dialog.
    m_cn.reset();
    accept();
}

bool frm2004Layout::GravaVista(bool nova)
{
    if (!m_cn || !myGrelha)
        return false;
    // A view the next load would refuse is not saved: the error box says which limit it passes.
    const QByteArray bytes = myGrelha->CurrentLayout().BytesToStore();
    // Re-enabled before the owner check, so this also happens when the update is then refused.
    if (myObj && !myObj->IsEnabled())
        myObj->SetEnabled(true);
    QString dono = LocalUser;
    // Returns a row only when the owner owns the view in force; a system view, another owner's
    // view or id 0 gives none.
    const Recordset r = m_cn->Query(QStringLiteral("SELECT IdLayout FROM ") + NomeTabelaLayout() +
                                    QStringLiteral(" WHERE IdLayout = ") + QString::number(m_idVista) +
                                    QStringLiteral(" AND CodUsr = ") + TextoSQL(dono));
    // An update of a view the owner does not own returns false, which Botao_Click reports as a
    // system view; a new view ignores this check.
    if (!nova && r.IsEmpty())
        return false;
    const QString codUsr = m_sys->isChecked() ? QStringLiteral("ACMV") : TextoComoGravado(LocalUser.trimmed());
    // The order matches the column lists of both statements; the update appends the id for its
    // WHERE.
    const QVariantList valores = {m_idForm, bytes, TextoComoGravado(m_nome->text()), codUsr, qint16(Uso)};
    if (nova) {
        // The new IdLayout replaces m_idVista so that Botao_Click can bind the combo to it.
        m_idVista = qint32(m_cn->InsertReturningId(
            QStringLiteral("INSERT INTO ") + NomeTabelaLayout() +
                QStringLiteral(" (IdForm, TxtLayout, DescLayout, CodUsr, UsoLayout) VALUES (?, ?, ?, ?, ?)"),
            valores, QStringLiteral("IdLayout")));
    } else {
        m_cn->Execute(QStringLiteral("UPDATE ") + NomeTabelaLayout() +
                          QStringLiteral(" SET IdForm = ?, TxtLayout = ?, DescLayout = ?, CodUsr = ?, UsoLayout = ?"
                                         " WHERE IdLayout = ?"),
                      valores + QVariantList {m_idVista});
    }
    return true;
}

void frm2004Layout::ActualizaListaVistas()
{
    if (!m_cn || !myObj)
        return;
    QString dono = LocalUser;
    // The list needs names and ids; the layouts themselves stay in the database.
    const Recordset r =
        m_cn->Query(QStringLiteral("SELECT IdLayout, IdForm, UsoLayout, CodUsr, DescLayout FROM ") +
                    NomeTabelaLayout() + QStringLiteral(" WHERE IdForm = ") + QString::number(m_idForm) +
                    QStringLiteral(" AND UsoLayout = ") + QString::number(Uso) + QStringLiteral(" AND ( CodUsr = ") +
                    TextoSQL(dono) + QStringLiteral(" OR CodUsr = 'ACMV' )") + cls2004ViewGrelha::OrdemVistas());
    myObj->SetRowSource(r, QStringLiteral("Desclayout"), QStringLiteral("IdLayout"));
    // An empty list disables the combo and binds "0", which the next Form_Load reads as no view.
    if (r.IsEmpty()) {
        myObj->SetEnabled(false);
        myObj->SetText(QString());
        myObj->SetBoundText(QStringLiteral("0"));
    } else {
        myObj->SetEnabled(true);
        Recordset first = r;
        first.MoveFirst();
        // Binds the first view in the order OrdemVistas gives; callers that saved a view bind to
        // it again afterwards.
        myObj->SetBoundText(first.Text(QStringLiteral("IdLayout")));
    }
}

void frm2004Layout::Botao_Click(int index)
{
    try {
        switch (index) {
        case 0:
            // With no view bound (id 0) the button only closes the dialog.
            if (m_idVista > 0) {
                if (!GravaVista(false)) {
                    MsgBoxToque(QStringLiteral("Não Pode Actualizar! Vista do Sistema."), 64,
                                QStringLiteral("Controlo de Vistas"));
                } else {
                    ActualizaListaVistas();
                    // Bound again to the updated view, since the refresh bound the first one in
                    // the list.
                    if (myObj)
                        myObj->SetBoundText(QString::number(m_idVista));
                }
            }
            break;
        case 1: {
            QString dono = LocalUser;
            // Deletes only the owner's own row; without a connection the count is 0.
            const int apagadas = m_cn
                ? m_cn->Execute(QStringLiteral("DELETE FROM ") + NomeTabelaLayout() +
                                QStringLiteral(" WHERE IdLayout = ") + QString::number(m_idVista) +
                                QStringLiteral(" and CodUsr = ") + TextoSQL(dono))
                : 0;
            // Any count other than one, e.g. 0 for a system view, reports that the view cannot be
            // deleted.
            if (apagadas == 1)
                ActualizaListaVistas();
            else
                MsgBoxToque(QStringLiteral("Não Pode Eliminar! Vista do Sistema."), 64,
                            QStringLiteral("Controlo de Vistas"));
            break;
        }
        case 2:
            // The result is not checked: with no connection m_idVista keeps its old value and the
            // refresh does nothing.
            GravaVista(true);
            ActualizaListaVistas();
            // By the stored id: the name was stored as the database keeps it (´ for ').
            if (myObj)
                myObj->SetBoundText(QString::number(m_idVista));
            break;
        default: break;
        }
    } catch (...) {
        // Any exception from the database ends here, and the dialog still closes below.
        MostraErro(QStringLiteral("FALHA AO GRAVAR VISTA"), 0);
    }
    // Every button, Cancelar included, closes through fecha, which accepts.
    fecha();
}
