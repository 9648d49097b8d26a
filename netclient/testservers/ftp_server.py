#!/usr/bin/env python3
# An FTP server for the tests: one user with a password read from a file,
# whose home is the given folder, on 127.0.0.1 at a free port. The port is
# written to the port file once the server listens.
#
#   ftp_server.py <home folder> <user> <password file> <port file>

import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    home, user, password_file, port_file = sys.argv[1:5]
    with open(password_file, encoding="utf-8") as stream:
        password = stream.read()
    logging.basicConfig(level=logging.WARNING)

    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, home, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    server = FTPServer(("127.0.0.1", 0), handler)

    partial = port_file + ".partial"
    with open(partial, "w", encoding="utf-8") as stream:
        stream.write(str(server.socket.getsockname()[1]))
    os.rename(partial, port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
