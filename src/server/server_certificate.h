// The server's own TLS certificate: made on first start (a P-256 key and a self-signed certificate
// for ten years) and kept in the data folder, the key readable by the server's user alone. Players
// trust it on first use and refuse a changed one, so it must outlive restarts.
#pragma once

#include <string>

// dataFolder/server_key.pem and dataFolder/server_cert.pem, made when either is missing. False
// with the reason when they cannot be made.
bool ensureServerCertificate(const std::string& dataFolder, std::string& keyPath, std::string& certificatePath,
                             std::string& error);
