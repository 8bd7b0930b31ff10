// A reply body that streams a part of an open file to the client in small
// chunks, so that a reply costs one chunk of memory whatever the file's size.
#pragma once

#include <unistd.h>

#include <array>
#include <boost/beast/http/message.hpp>
#include <boost/optional.hpp>
#include <cerrno>
#include <cstdint>
#include <memory>

#include "server/site.h"

namespace server {

struct file_part_body {
  struct value_type {
    std::shared_ptr<const open_file> file;
    std::uint64_t first = 0;
    std::uint64_t length = 0;
  };

  static std::uint64_t size(const value_type& part) { return part.length; }

  class writer {
   public:
    using const_buffers_type = boost::asio::const_buffer;

    template <bool is_request, class Fields>
    writer(const boost::beast::http::header<is_request, Fields>&, const value_type& part)
        : part_(part) {}

    void init(boost::beast::error_code& ec) { ec = {}; }

    boost::optional<std::pair<const_buffers_type, bool>> get(boost::beast::error_code& ec) {
      ec = {};
      const std::uint64_t left = part_.length - sent_;
      if (left == 0) return boost::none;
      const std::size_t want =
          left < chunk_.size() ? static_cast<std::size_t>(left) : chunk_.size();
      ssize_t got;
      do {
        got =
            ::pread(part_.file->fd(), chunk_.data(), want, static_cast<off_t>(part_.first + sent_));
      } while (got < 0 && errno == EINTR);
      if (got <= 0) {
        // The file shrank or failed under the reply: the promised length
        // cannot be kept, so the connection has to end.
        ec = got == 0 ? boost::beast::http::error::partial_message
                      : boost::beast::error_code(errno, boost::system::system_category());
        return boost::none;
      }
      sent_ += static_cast<std::uint64_t>(got);
      return {
          {const_buffers_type(chunk_.data(), static_cast<std::size_t>(got)), sent_ < part_.length}};
    }

   private:
    const value_type& part_;
    std::uint64_t sent_ = 0;
    std::array<char, 16 * 1024> chunk_;
  };
};

}  // namespace server
