#pragma once
// The report service's operations and the parameter lists the client sends.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace ky::lisclient {

enum class Operation {
    GetTestRecordSet,
    GetOrderRecordset,
    GetRWDRecordset,
    GetBDSYRecordSet,
    GetQRCodePoolRecordSet,
    GetRPX,
    SaveRPX,
    ClientSubmitDoc,
    ClientSubmitRPX,
    ServerPrintRPD,
    ClientPrintRPX,
};

inline constexpr std::array kAllOperations{
    Operation::GetTestRecordSet, Operation::GetOrderRecordset, Operation::GetRWDRecordset,
    Operation::GetBDSYRecordSet, Operation::GetQRCodePoolRecordSet, Operation::GetRPX,
    Operation::SaveRPX,          Operation::ClientSubmitDoc,   Operation::ClientSubmitRPX,
    Operation::ServerPrintRPD,   Operation::ClientPrintRPX,
};

QString operationName(Operation operation);
// The five requests that fetch a record's data.
bool isDataOperation(Operation operation);

// One parameter: its element name and its value as text (numbers in decimal).
struct SoapParameter {
    SoapParameter(QString parameterName, QString parameterValue)
        : name(std::move(parameterName)), value(std::move(parameterValue)) {}
    SoapParameter(QString parameterName, std::int32_t number) : name(std::move(parameterName)), value(QString::number(number)) {}

    QString name;
    QString value;

    friend bool operator==(const SoapParameter&, const SoapParameter&) = default;
};

using SoapParameters = std::vector<SoapParameter>;

// A request to send: the operation and its parameters in the order sent.
struct SoapCall {
    Operation operation;
    SoapParameters parameters;

    friend bool operator==(const SoapCall&, const SoapCall&) = default;
};

}  // namespace ky::lisclient
