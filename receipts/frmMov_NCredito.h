#pragma once
// "Notas de Credito": a credit note of one client, its value typed, referring to an electronic
// document by its series and number, then applied to the client's open documents. Series,
// number, header and the application tab are those of every credit document (DocumentoCredito);
// the cash and cheque tabs stay hidden.

#include "receipts/DocumentoCredito.h"

class frmMov_NCredito : public DocumentoCredito {
    Q_OBJECT
public:
    explicit frmMov_NCredito(QWidget* parent = nullptr);

    // The electronic document the note refers to.
    QLineEdit* felSerie;
    QLineEdit* felNumero;

    void CargarNota();
    void Grabar() override;

protected:
    void CargarDocumento() override { CargarNota(); }
    void TeclaFuncion(int tecla) override;
    // A new note with a client, a description or a value typed asks before it is thrown away.
    bool HayTrabajoSinGrabar() const override;
    bool DescartarTrabajo() override;
};
