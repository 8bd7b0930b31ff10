// Test certificates made with the openssl command in a fresh temporary
// folder: a test CA, a server certificate it signs for 127.0.0.1 and
// localhost, and a second CA with a server certificate of its own (for
// "signed by someone else" cases). Shared by the server and web-request
// tests; made once per test program.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace pelmo_test {

struct test_pki {
  std::filesystem::path dir;
  std::filesystem::path ca_file;      // trusts server_cert
  std::filesystem::path server_cert;  // SAN IP:127.0.0.1, DNS:localhost
  std::filesystem::path server_key;
  std::filesystem::path other_ca_file;  // trusts other_cert only
  std::filesystem::path other_cert;     // same names, signed by the other CA
  std::filesystem::path other_key;
};

namespace pki_detail {

inline void run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
    throw std::runtime_error("openssl failed: " + command);
  }
}

inline void make_authority(const std::filesystem::path& dir, const std::string& name) {
  const std::string d = dir.string();
  run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "
      "'/CN=Pelmo " +
      name + " CA'" + " -keyout '" + d + "/" + name + "-ca.key' -out '" + d + "/" + name +
      "-ca.pem'");
}

inline void make_server_cert(const std::filesystem::path& dir, const std::string& ca,
                             const std::string& name) {
  const std::string d = dir.string();
  std::ofstream(dir / "server.ext") << "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                                       "basicConstraints=CA:FALSE\n"
                                       "extendedKeyUsage=serverAuth\n";
  run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj '/CN=localhost' "
      "-keyout '" +
      d + "/" + name + ".key' -out '" + d + "/" + name + ".csr'");
  run("openssl x509 -req -days 2 -in '" + d + "/" + name + ".csr' -CA '" + d + "/" + ca +
      "-ca.pem' -CAkey '" + d + "/" + ca + "-ca.key' -CAcreateserial -extfile '" + d +
      "/server.ext' -out '" + d + "/" + name + ".pem'");
}

inline test_pki make() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pelmo-pki-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  const std::filesystem::path dir = pattern;
  make_authority(dir, "test");
  make_server_cert(dir, "test", "server");
  make_authority(dir, "other");
  make_server_cert(dir, "other", "other");
  return {dir,
          dir / "test-ca.pem",
          dir / "server.pem",
          dir / "server.key",
          dir / "other-ca.pem",
          dir / "other.pem",
          dir / "other.key"};
}

}  // namespace pki_detail

// The same certificates for the whole test program; removed at exit.
inline const test_pki& shared_pki() {
  struct holder {
    test_pki pki = pki_detail::make();
    ~holder() {
      std::error_code ec;
      std::filesystem::remove_all(pki.dir, ec);
    }
  };
  static holder h;
  return h.pki;
}

}  // namespace pelmo_test
