/*
 * Maps each Operation to the element name the service uses, and separates the five record-fetching
 * operations from the rest. soap_answer builds its expected response and result names from
 * operationName.
 */
#include "lisclient/protocol/service_operations.h"

namespace ky::lisclient {

QString operationName(Operation operation) {
    switch (operation) {
    case Operation::GetTestRecordSet: return QStringLiteral("GetTestRecordSet");
    case Operation::GetOrderRecordset: return QStringLiteral("GetOrderRecordset");
    case Operation::GetRWDRecordset: return QStringLiteral("GetRWDRecordset");
    case Operation::GetBDSYRecordSet: return QStringLiteral("GetBDSYRecordSet");
    case Operation::GetQRCodePoolRecordSet: return QStringLiteral("GetQRCodePoolRecordSet");
    case Operation::GetRPX: return QStringLiteral("GetRPX");
    case Operation::SaveRPX: return QStringLiteral("SaveRPX");
    case Operation::ClientSubmitDoc: return QStringLiteral("ClientSubmitDoc");
    case Operation::ClientSubmitRPX: return QStringLiteral("ClientSubmitRPX");
    case Operation::ServerPrintRPD: return QStringLiteral("ServerPrintRPD");
    case Operation::ClientPrintRPX: return QStringLiteral("ClientPrintRPX");
    }
    // Reached only for a value outside the enumerators, which gets an empty name.
    return {};
}

bool isDataOperation(Operation operation) {
    switch (operation) {
    case Operation::GetTestRecordSet:
    case Operation::GetOrderRecordset:
    case Operation::GetRWDRecordset:
    case Operation::GetBDSYRecordSet:
    case Operation::GetQRCodePoolRecordSet: return true;
    // GetRPX and every save, submit and print operation fall here.
    default: return false;
    }
}

}  // namespace ky::lisclient
